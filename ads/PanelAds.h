#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// A panel with ads of its own: on appearing, its banner and an interstitial of its placement;
/// on going, the banner of the screen beneath it comes back.
class PanelAds : public pv::Behaviour {
public:
    int PanelAdsIndex = 0;
    int SmartBannerIndex = 0;

    static void Bind(pv::ClassBuilder<PanelAds>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
