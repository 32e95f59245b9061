#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// Coming back to a menu: a banner each time, and an interstitial on every return but the first
/// of the process (the first showing is the game's start, not a return).
class BackToMainMenuAd : public pv::Behaviour {
public:
    int sceneIndex = 0;
    /// Set once any BackToMainMenuAd has appeared in this process; survives scene loads.
    static bool isBack;

    static void Bind(pv::ClassBuilder<BackToMainMenuAd>& c);

protected:
    void OnEnable() override;
};
