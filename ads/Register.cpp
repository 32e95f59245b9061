/*
 * Hands the class database the types of the ad layer, each under a string name. Control is one
 * straight pass without branches: behaviours go through Register, CustomAnalytics through
 * RegisterRecord, and the two enums through RegisterEnum with a name table as template argument.
 * The function keeps no state of its own; everything it does lands in the database passed in.
 */
#include "ads/Register.h"

#include "ads/AdsConsentFirstController.h"
#include "ads/BackToMainMenuAd.h"
#include "ads/BannerPostion.h"
#include "ads/CustomAnalytics.h"
#include "ads/GameId.h"
#include "ads/HalvardAds.h"
#include "ads/HalvardIconAd.h"
#include "ads/HalvardNativeAd.h"
#include "ads/HalvardNetworkHandlerDelegate.h"
#include "ads/LoadAdIcon.h"
#include "ads/LoadingAd.h"
#include "ads/MiniADdIcon_script.h"
#include "ads/NativePanel.h"
#include "ads/PanelAds.h"
#include "ads/PrivacyPolicyAd.h"
#include "ads/PrivacyTextGetter.h"
#include "ads/Privacy_PolicyUIText.h"
#include "ads/PushServiceInitial.h"
#include "ads/Quillanlocal.h"
#include "ads/RewardedVideo.h"
#include "ads/SelectionSceneAds.h"
#include "ads/ShowSmartBanner.h"
#include "ads/SurviveSceneLoads.h"
#include "ads/SwapIcon.h"
#include "ads/TestAdsScript.h"
#include "platform/engine/reflection/ClassDB.h"

void RegisterAdsClasses(pv::ClassDB& db) {
    db.RegisterRecord<CustomAnalytics>("CustomAnalytics");
    // The names are literals, independent of the C++ identifiers: renaming a class leaves its
    // registered name as it was, and editing a literal changes the name even though the code still
    // compiles. That holds for odd spellings such as "BannerPostion" and "MiniADdIcon_script" too.
    db.Register<PushServiceInitial>("PushServiceInitial");
    // The facade, its placement behaviours, the rewarded-video and test panels.
    db.RegisterEnum<kBannerPostionNames>("BannerPostion");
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
    // The configuration client, the cross-promotion icon, the consent and privacy screens.
    db.RegisterEnum<kXMLNames>("XML");
    db.Register<GameId>("GameId");
    db.Register<HalvardNetworkHandlerDelegate>("HalvardNetworkHandlerDelegate");
    // The second template argument names the base class. The base is registered on the line
    // before, so the database already knows it when the derived class arrives; keep that order
    // when adding further derived classes.
    db.Register<Quillanlocal, HalvardNetworkHandlerDelegate>("Quillanlocal");
    db.Register<LoadAdIcon>("LoadAdIcon");
    db.Register<AdsConsentFirstController>("AdsConsentFirstController");
    db.Register<Privacy_PolicyUIText>("Privacy_PolicyUIText");
    db.Register<PrivacyTextGetter>("PrivacyTextGetter");
    db.Register<SurviveSceneLoads>("SurviveSceneLoads");
    db.Register<MiniADdIcon_script>("MiniADdIcon_script");
    db.Register<SwapIcon>("SwapIcon");
}
