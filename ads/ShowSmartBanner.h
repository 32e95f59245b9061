#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

class HalvardAds;

/// Shows the banner of its placement whenever its object appears.
/// Assumes the scene has a facade: without one the call fails at the engine's catch.
class ShowSmartBanner : public pv::Behaviour {
public:
    int sceneIndex = 0;

    static void Bind(pv::ClassBuilder<ShowSmartBanner>& c);

protected:
    void OnEnable() override;

private:
    HalvardAds& Facade() const;
};
