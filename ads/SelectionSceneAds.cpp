/*
 * On every enable, asks the facade for an interstitial and then a banner, both for the same
 * sceneIndex; the facade is looked up afresh each time.
 */
#include "ads/SelectionSceneAds.h"

#include "ads/HalvardAds.h"

void SelectionSceneAds::Bind(pv::ClassBuilder<SelectionSceneAds>& c) {
    c.Field("sceneIndex", &SelectionSceneAds::sceneIndex);
}

HalvardAds& SelectionSceneAds::Facade() const { return *HalvardAds::Instance(GetEngine()); }

void SelectionSceneAds::OnEnable() {
    HalvardAds& facade = Facade();
    facade.ShowInterstitial(sceneIndex);
    facade.ShowSmartBanner(sceneIndex);
}
