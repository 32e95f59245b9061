#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

class HalvardAds;

/// The privacy page hides the banner while it is read and brings its placement's banner back after.
/// Assumes the scene has a facade: without one the call fails at the engine's catch.
class PrivacyPolicyAd : public pv::Behaviour {
public:
    int sceneIndex = 0;

    static void Bind(pv::ClassBuilder<PrivacyPolicyAd>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    HalvardAds& Facade() const;
};
