/*
 * Asks the ad facade for a banner whenever the component is enabled, preceded by an interstitial
 * for the same scene index once isBack is set.
 */
#include "ads/BackToMainMenuAd.h"

#include "ads/HalvardAds.h"

bool BackToMainMenuAd::isBack = false;

void BackToMainMenuAd::Bind(pv::ClassBuilder<BackToMainMenuAd>& c) {
    c.Field("sceneIndex", &BackToMainMenuAd::sceneIndex).Static("isBack", &BackToMainMenuAd::isBack);
}

void BackToMainMenuAd::OnEnable() {
    HalvardAds& facade = *HalvardAds::Instance(GetEngine());
    if (isBack) facade.ShowInterstitial(sceneIndex);
    facade.ShowSmartBanner(sceneIndex);
    isBack = true;
}
