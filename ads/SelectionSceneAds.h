#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

class HalvardAds;

/// A selection screen: an interstitial, then its banner, each time it appears.
/// Assumes the scene has a facade: without one the call fails at the engine's catch.
class SelectionSceneAds : public pv::Behaviour {
public:
    int sceneIndex = 0;

    static void Bind(pv::ClassBuilder<SelectionSceneAds>& c);

protected:
    void OnEnable() override;

private:
    HalvardAds& Facade() const;
};
