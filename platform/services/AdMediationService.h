#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pv {

class GameObject;

/// One call the game made to the ad-mediation service, as `expect ad` reads it: the call's name
/// ("show-banner") and its arguments as text (placement indices in decimal, objects by name,
/// bools as true/false).
struct AdCall {
    std::string name;
    std::vector<std::string> args;
    std::uint64_t frame = 0;

    /// "show-banner 2", "show-native NativePanel 1".
    std::string Text() const;
};

/// The ad-mediation service: the outside component that owns the ad networks and the dashboard
/// of placements. The game only ever names a placement index. Events (an ad shown, clicked,
/// loaded, a rewarded video completed) come back later as messages sent by name to the object
/// named at initialisation. Found with `engine.Service<AdMediationService>()`.
class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    /// `receiver` is the name of the object the service's event messages go to.
    virtual void Initialize(bool userConsent, std::string receiver) = 0;
    virtual void ShowBanner(int placement) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial(int placement) = 0;
    /// Fills `panel` with a native ad of the placement.
    virtual void ShowNativeAd(GameObject& panel, int placement) = 0;
    virtual void HideNativeAd(int placement) = 0;
    /// Shows an icon ad of the placement on `icon`.
    virtual void ShowIconAd(GameObject& icon, int placement) = 0;
    virtual void DestroyIconAd(GameObject& icon, int placement) = 0;
    virtual void LoadRewardedVideo(int placement) = 0;
    virtual bool IsRewardedVideoReady(int placement) = 0;
    virtual void ShowRewardedVideo(int placement) = 0;
    virtual std::string RateUsLink() = 0;
    virtual std::string MoreAppsLink() = 0;
    virtual bool IsHideAds() = 0;

    /// Every call made so far, oldest first.
    virtual std::span<const AdCall> Calls() const = 0;
};

} // namespace pv
