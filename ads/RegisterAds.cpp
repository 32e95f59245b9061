#include "ads/RegisterAds.h"

#include "ads/BackToMainMenuAd.h"
#include "ads/BannerPostion.h"
#include "ads/HalvardAds.h"
#include "ads/HalvardIconAd.h"
#include "ads/HalvardNativeAd.h"
#include "ads/LoadingAd.h"
#include "ads/NativePanel.h"
#include "ads/PanelAds.h"
#include "ads/PrivacyPolicyAd.h"
#include "ads/RewardedVideo.h"
#include "ads/SelectionSceneAds.h"
#include "ads/ShowSmartBanner.h"
#include "ads/TestAdsScript.h"
#include "platform/engine/reflection/ClassDB.h"

void RegisterAdsClasses(pv::ClassDB& db) {
    db.RegisterEnum<BannerPostion>("BannerPostion", {{"TopLeft", 0}, {"TopRight", 1}});
    db.Register<HalvardAds>("HalvardAds");
    db.Register<LoadingAd>("LoadingAd");
    db.Register<ShowSmartBanner>("ShowSmartBanner");
    db.Register<BackToMainMenuAd>("BackToMainMenuAd");
    db.Register<PanelAds>("PanelAds");
    db.Register<SelectionSceneAds>("SelectionSceneAds");
    db.Register<PrivacyPolicyAd>("PrivacyPolicyAd");
    db.Register<HalvardIconAd>("HalvardIconAd");
    db.Register<HalvardNativeAd>("HalvardNativeAd");
    db.Register<NativePanel>("NativePanel");
    db.Register<RewardedVideo>("RewardedVideo");
    db.Register<TestAdsScript>("TestAdsScript");
}
