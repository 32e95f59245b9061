#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// An icon area that shows an icon ad and swaps it for a fresh one every 8.5 s of game time while
/// it is on screen. Without a facade it makes no calls, but keeps its loop going for when one comes.
class HalvardIconAd : public pv::Behaviour {
public:
    int sceneIndex = 0;

    static void Bind(pv::ClassBuilder<HalvardIconAd>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    pv::Routine RefreshIcon();
    void ShowIcon();
    void HideIcon();
};
