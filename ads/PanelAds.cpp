/*
 * Uses PanelAdsIndex for the banner and interstitial on enable and SmartBannerIndex for the banner
 * on disable; both steps require a facade.
 */
#include "ads/PanelAds.h"

#include "ads/HalvardAds.h"

void PanelAds::Bind(pv::ClassBuilder<PanelAds>& c) {
    c.Field("PanelAdsIndex", &PanelAds::PanelAdsIndex).Field("SmartBannerIndex", &PanelAds::SmartBannerIndex);
}

void PanelAds::OnEnable() {
    HalvardAds& facade = *HalvardAds::Instance(GetEngine());
    facade.ShowSmartBanner(PanelAdsIndex);
    facade.ShowInterstitial(PanelAdsIndex);
}

void PanelAds::OnDisable() { HalvardAds::Instance(GetEngine())->ShowSmartBanner(SmartBannerIndex); }
