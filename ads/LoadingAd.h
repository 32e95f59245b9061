#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

class HalvardAds;

/// A loading overlay: its banner shows while it is on screen.
/// Assumes the scene has a facade: without one the call fails at the engine's catch.
class LoadingAd : public pv::Behaviour {
public:
    int sceneIndex = 0;

    static void Bind(pv::ClassBuilder<LoadingAd>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    HalvardAds& Facade() const;
};
