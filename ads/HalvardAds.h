#pragma once
#include <exception>
#include <string>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {
class AdMediationService;
class Engine;
} // namespace pv

/// The game's one door to the ad-mediation service: one facade per scene. Every operation logs
/// its name and forwards to the service; none lets an error escape (it is logged at error level).
/// The service's event reports reach the handlers below by name, on this facade's object.
class HalvardAds : public pv::Behaviour {
public:
    /// The registered facade; empty once it is destroyed, so the next Instance() looks again.
    static pv::Ref<HalvardAds> _instance;
    /// Handed to the mediation service when it is initialised.
    bool userConsent = false;

    /// The registered facade, else the first one among the loaded scene objects (which may be none).
    /// The engine is passed in because the game keeps no global one.
    static pv::Ref<HalvardAds> Instance(pv::Engine& engine);

    void OnStart() override;
    void initializeAds();

    void ShowSmartBanner(int Scene_Index);
    void HideBanner();
    void ShowInterstitial(int Scene_Index);
    void ShowNativeAd(pv::GameObject& nativePanel, int Scene_Index);
    void HideNativeAd(int Scene_Index);
    void ShowAdIcon(pv::GameObject& adIcon, int Scene_Index);
    void HideAdIcon(pv::GameObject& adIcon, int Scene_Index);
    void MoreAppsShowAdIcon(pv::GameObject& adIcon, int Scene_Index);
    void MoreAppsHideAdIcon(pv::GameObject& adIcon, int Scene_Index);
    void ShowRewardedVideo(int Scene_Index);
    void LoadRewardedVideo(int Scene_Index);
    /// No catch of its own: a missing service is the caller's error.
    bool IsRewardedVideoAvailable(int Scene_Index);
    void RateUs();
    void MoreApps();
    bool IsHideAds();

    // Event reports of the mediation service, by name. Only a completed rewarded video does anything.
    void onBannerAdShown() {}
    void onBannerAdClicked() {}
    void onInterstitialAdShown() {}
    void onInterstitialAdClicked() {}
    void onNativeAdShown() {}
    void onNativeAdClicked() {}
    void onIconAdShown() {}
    void onIconAdClicked() {}
    void onRewardedVideoAdLoaded() {}
    void onRewardedVideoAdShown() {}
    void onRewardedVideoAdClicked() {}
    void onRewardedVideoAdCompleted();

    static void Bind(pv::ClassBuilder<HalvardAds>& c);

protected:
    void OnCreate() override;

private:
    pv::AdMediationService& Service() const;
    void OpenLink(const std::string& url) const;
    /// Runs one operation; any error is logged at error level as its message and goes no further.
    template <class Fn>
    void Guarded(Fn&& operation) const noexcept {
        try {
            operation();
        } catch (const std::exception& e) {
            LogError(e.what());
        } catch (...) {
            LogError("unknown error");
        }
    }
};
