/*
 * Passes the game's ad requests to the ad-mediation service and pays the coins for a completed
 * rewarded video. Callers reach the shared facade through Instance, OnCreate settles which object
 * that is, and OnStart initialises the service. The show, hide and link methods do their work
 * inside Guarded, while the two yes-or-no queries call the service directly. A finished video
 * comes back through onRewardedVideoAdCompleted, which pays only if RewardedVideo::isReward is set
 * by then.
 */
#include "ads/HalvardAds.h"

#include "ads/RewardedVideo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/net/UrlOpener.h"
#include "platform/engine/store/PrefsStore.h"
#include "platform/services/AdMediationService.h"

pv::Ref<HalvardAds> HalvardAds::_instance;

namespace {
constexpr const char* kCashIn = "cashin";
constexpr int kCoinsPerVideo = 500;
} // namespace

// ShowNativeAd and the four icon methods, which take a GameObject reference, are not in this
// table.
void HalvardAds::Bind(pv::ClassBuilder<HalvardAds>& c) {
    c.Static("_instance", &HalvardAds::_instance)
        .Field("userConsent", &HalvardAds::userConsent)
        .Method("initializeAds", &HalvardAds::initializeAds)
        .Method("ShowSmartBanner", &HalvardAds::ShowSmartBanner)
        .Method("HideBanner", &HalvardAds::HideBanner)
        .Method("ShowInterstitial", &HalvardAds::ShowInterstitial)
        .Method("HideNativeAd", &HalvardAds::HideNativeAd)
        .Method("ShowRewardedVideo", &HalvardAds::ShowRewardedVideo)
        .Method("LoadRewardedVideo", &HalvardAds::LoadRewardedVideo)
        .Method("IsRewardedVideoAvailable", &HalvardAds::IsRewardedVideoAvailable)
        .Method("RateUs", &HalvardAds::RateUs)
        .Method("MoreApps", &HalvardAds::MoreApps)
        .Method("IsHideAds", &HalvardAds::IsHideAds)
        .Method("onBannerAdShown", &HalvardAds::onBannerAdShown)
        .Method("onBannerAdClicked", &HalvardAds::onBannerAdClicked)
        .Method("onInterstitialAdShown", &HalvardAds::onInterstitialAdShown)
        .Method("onInterstitialAdClicked", &HalvardAds::onInterstitialAdClicked)
        .Method("onNativeAdShown", &HalvardAds::onNativeAdShown)
        .Method("onNativeAdClicked", &HalvardAds::onNativeAdClicked)
        .Method("onIconAdShown", &HalvardAds::onIconAdShown)
        .Method("onIconAdClicked", &HalvardAds::onIconAdClicked)
        .Method("onRewardedVideoAdLoaded", &HalvardAds::onRewardedVideoAdLoaded)
        .Method("onRewardedVideoAdShown", &HalvardAds::onRewardedVideoAdShown)
        .Method("onRewardedVideoAdClicked", &HalvardAds::onRewardedVideoAdClicked)
        .Method("onRewardedVideoAdCompleted", &HalvardAds::onRewardedVideoAdCompleted);
}

pv::Ref<HalvardAds> HalvardAds::Instance(pv::Engine& engine) {
    // The cached reference is used as long as it tests true; after that a new lookup replaces it.
    if (_instance) return _instance;
    try {
        _instance = engine.FindComponent<HalvardAds>();
    } catch (const std::exception& e) {
        engine.GetLog().Error(e.what());
        _instance = engine.CreateObject("HalvardAds").Add<HalvardAds>();
    }
    return _instance;
}

// The first facade of a scene stays; a second one removes its own object.
void HalvardAds::OnCreate() {
    // Instance may already have found this very object before its OnCreate ran. The second test
    // keeps it from destroying itself in that case.
    if (!_instance)
        _instance = this;
    else if (_instance.Get() != this)
        GetEngine().Destroy(GetGameObject());
}

void HalvardAds::OnStart() {
    LogInfo("Ad mediation service is initialised");
    initializeAds();
}

void HalvardAds::initializeAds() {
    Guarded([&] {
        // The service gets the consent and the object name as they are at this moment, so
        // userConsent has to be set before OnStart runs. HideBanner follows, since it needs the
        // initialised service.
        Service().Initialize(userConsent, GetGameObject().Name());
        HideBanner();
    });
}

pv::AdMediationService& HalvardAds::Service() const {
    return pv::Required(GetEngine().Service<pv::AdMediationService>(), "the ad-mediation service");
}

void HalvardAds::OpenLink(const std::string& url) const {
    pv::Required(GetEngine().Service<pv::UrlOpener>(), "the URL opener").Open(url);
}

void HalvardAds::ShowSmartBanner(int Scene_Index) {
    Guarded([&] {
        pv::AdMediationService& service = Service();
        // Any earlier banner is taken down first, so a call with another index replaces it.
        service.HideBanner();
        LogInfo("ShowSmartBanner");
        service.ShowBanner(Scene_Index);
    });
}

void HalvardAds::HideBanner() {
    Guarded([&] {
        LogInfo("HideBanner");
        Service().HideBanner();
    });
}

void HalvardAds::ShowInterstitial(int Scene_Index) {
    Guarded([&] {
        LogInfo("ShowInterstitial");
        Service().ShowInterstitial(Scene_Index);
    });
}

void HalvardAds::ShowNativeAd(pv::GameObject& nativePanel, int Scene_Index) {
    Guarded([&] {
        LogInfo("ShowNativeAd");
        Service().ShowNativeAd(nativePanel, Scene_Index);
    });
}

void HalvardAds::HideNativeAd(int Scene_Index) {
    Guarded([&] {
        LogInfo("HideNativeAd");
        Service().HideNativeAd(Scene_Index);
    });
}

void HalvardAds::ShowAdIcon(pv::GameObject& adIcon, int Scene_Index) {
    Guarded([&] {
        LogInfo("ShowAdIcon");
        Service().ShowIconAd(adIcon, Scene_Index);
    });
}

void HalvardAds::HideAdIcon(pv::GameObject& adIcon, int Scene_Index) {
    Guarded([&] {
        LogInfo("HideAdIcon");
        Service().DestroyIconAd(adIcon, Scene_Index);
    });
}

void HalvardAds::MoreAppsShowAdIcon(pv::GameObject& adIcon, int Scene_Index) {
    Guarded([&] {
        LogInfo("MoreAppsShowAdIcon");
        // The same service call as in ShowAdIcon; only the log line tells the two apart.
        Service().ShowIconAd(adIcon, Scene_Index);
    });
}

void HalvardAds::MoreAppsHideAdIcon(pv::GameObject& adIcon, int Scene_Index) {
    Guarded([&] {
        LogInfo("MoreAppsHideAdIcon");
        Service().DestroyIconAd(adIcon, Scene_Index);
    });
}

void HalvardAds::ShowRewardedVideo(int Scene_Index) {
    Guarded([&] {
        LogInfo("ShowRewardedVideo");
        // Does not touch RewardedVideo::isReward. Whoever starts the video has to set it, or the
        // completion pays nothing.
        Service().ShowRewardedVideo(Scene_Index);
    });
}

// The load logs the show's name: that is the line the game has always written for it.
void HalvardAds::LoadRewardedVideo(int Scene_Index) {
    Guarded([&] {
        LogInfo("ShowRewardedVideo");
        Service().LoadRewardedVideo(Scene_Index);
    });
}

// Runs outside Guarded, so an exception from the lookup or the query goes straight to the caller.
bool HalvardAds::IsRewardedVideoAvailable(int Scene_Index) { return Service().IsRewardedVideoReady(Scene_Index); }

void HalvardAds::RateUs() {
    Guarded([&] {
        // The link is opened before the log line, so "RateUs" is logged only if nothing threw;
        // MoreApps logs first.
        OpenLink(Service().RateUsLink());
        LogInfo("RateUs");
    });
}

void HalvardAds::MoreApps() {
    Guarded([&] {
        LogInfo("MoreApps");
        OpenLink(Service().MoreAppsLink());
    });
}

bool HalvardAds::IsHideAds() { return Service().IsHideAds(); }

void HalvardAds::onRewardedVideoAdCompleted() {
    // Both conditions must hold: a RewardedVideo component exists and a reward is pending.
    // Otherwise the stored coins stay unchanged.
    if (!GetEngine().FindComponent<RewardedVideo>() || !RewardedVideo::isReward) return;
    // Cleared before paying, so a second completion call for the same video adds nothing.
    RewardedVideo::isReward = false;
    pv::PrefsStore& prefs = pv::Required(GetEngine().Service<pv::PrefsStore>(), "the key-value store");
    // A missing balance counts as 0, so the first video stores 500; a balance of 1200 becomes
    // 1700.
    prefs.SetInt(kCashIn, prefs.GetInt(kCashIn, 0) + kCoinsPerVideo);
}
