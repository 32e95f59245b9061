/*
 * Shows the banner on enable and hides it on both disable and destroy, fetching the facade anew
 * for each call.
 */
#include "ads/LoadingAd.h"

#include "ads/HalvardAds.h"

void LoadingAd::Bind(pv::ClassBuilder<LoadingAd>& c) { c.Field("sceneIndex", &LoadingAd::sceneIndex); }

HalvardAds& LoadingAd::Facade() const { return *HalvardAds::Instance(GetEngine()); }

void LoadingAd::OnEnable() { Facade().ShowSmartBanner(sceneIndex); }

void LoadingAd::OnDisable() { Facade().HideBanner(); }

void LoadingAd::OnDestroy() { Facade().HideBanner(); }
