#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/AdPlacements.h"

namespace pv {

class Engine;

/// An ad on screen, for the desktop player to draw and for tests to read.
struct ShownAd {
    AdFormat format = AdFormat::Banner;
    int placement = 0;
    /// The panel of a native ad, the object of an icon ad; empty for the others.
    Ref<GameObject> host;
};

/// The embedded ad-mediation service: a dashboard of placements (AdPlacements) instead of ad
/// networks. A request fills after its placement's delay in unscaled time, so that ads still
/// arrive while a result dialog holds the game's clock at 0; each report is the event message
/// sent by name to the receiver object (the facade's). A report never arrives in the frame of its
/// request. Every call is recorded (Calls()).
///
/// Events: onBannerAdShown, onInterstitialAdShown, onNativeAdShown, onIconAdShown,
/// onRewardedVideoAdLoaded, onRewardedVideoAdShown, onRewardedVideoAdCompleted, and
/// on<Format>AdClicked when the player clicks what is showing (Click).
class EmbeddedAdMediationService final : public EngineService, public AdMediationService {
public:
    EmbeddedAdMediationService(Engine& engine, AdPlacements placements);

    /// Adds the service with the dashboard of `placementsFile` (also as AdMediationService). A file
    /// that is missing or cannot be used logs one error line and leaves a dashboard that fills nothing.
    static EmbeddedAdMediationService& Install(Engine& engine, const std::string& placementsFile);
    /// Where the shipped dashboard lies under the streaming-assets folder.
    static std::string PlacementsFileIn(const std::string& streamingAssets);

    void Initialize(bool userConsent, std::string receiver) override;
    void ShowBanner(int placement) override;
    void HideBanner() override;
    void ShowInterstitial(int placement) override;
    void ShowNativeAd(GameObject& panel, int placement) override;
    void HideNativeAd(int placement) override;
    void ShowIconAd(GameObject& icon, int placement) override;
    void DestroyIconAd(GameObject& icon, int placement) override;
    void LoadRewardedVideo(int placement) override;
    bool IsRewardedVideoReady(int placement) override;
    void ShowRewardedVideo(int placement) override;
    std::string RateUsLink() override;
    std::string MoreAppsLink() override;
    bool IsHideAds() override;
    std::span<const AdCall> Calls() const override { return calls_; }

    /// The player clicks the showing ad of that format (the first, for natives and icons); the
    /// clicked event follows in the next frame. False when none of that format is showing.
    bool Click(AdFormat format);
    /// What is on screen now; ads on destroyed objects are gone.
    std::vector<ShownAd> Showing() const;
    bool IsInitialized() const { return initialized_; }
    bool UserConsent() const { return userConsent_; }
    const std::string& Receiver() const { return receiver_; }

    void OnAfterFrameSteps() override;

private:
    /// A report on its way: when it is due, the state change it brings and the event it sends.
    struct Pending {
        double due = 0;
        std::uint64_t frame = 0;
        AdFormat format = AdFormat::Banner;
        int placement = 0;
        Ref<GameObject> host = {};
        bool appear = true; ///< the ad becomes shown (false: a shown ad goes, silently)
        std::string event = {};
    };

    void Record(std::string name, std::vector<std::string> args = {});
    /// Whether the placement has an ad of the format for this request (spends a failure).
    bool Fills(int placement, AdFormat format);
    double DelayOf(int placement) const;
    double ShowSecondsOf(int placement) const;
    void Schedule(Pending pending, double delay);
    void Cancel(AdFormat format, std::optional<int> placement, const GameObject* host);
    void Deliver(const Pending& pending);
    void Apply(const Pending& pending);
    void Send(const std::string& event);
    void Remove(AdFormat format, int placement, const GameObject* host);

    Engine& engine_;
    AdPlacements placements_;
    std::map<int, int> failuresLeft_;
    std::vector<AdCall> calls_;
    std::vector<Pending> pending_;
    std::vector<ShownAd> shown_;
    std::set<int> readyVideos_;
    std::set<int> loadingVideos_;
    std::string receiver_;
    bool initialized_ = false;
    bool userConsent_ = false;
};

} // namespace pv
