/*
 * On every enable, looks up the facade and passes it sceneIndex to show that placement's banner.
 */
#include "ads/ShowSmartBanner.h"

#include "ads/HalvardAds.h"

void ShowSmartBanner::Bind(pv::ClassBuilder<ShowSmartBanner>& c) {
    c.Field("sceneIndex", &ShowSmartBanner::sceneIndex);
}

HalvardAds& ShowSmartBanner::Facade() const { return *HalvardAds::Instance(GetEngine()); }

void ShowSmartBanner::OnEnable() { Facade().ShowSmartBanner(sceneIndex); }
