/*
 * Plays rewarded videos straight through the mediation service, with two placements tried in a
 * fixed order. Enabling the panel requests the first placement; a press then requests whatever is
 * lacking and shows whatever is ready. The coins press differs only in setting the shared static
 * mark first. The two video callbacks just write log lines.
 */
#include "ads/RewardedVideo.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/services/AdMediationService.h"
#include "platform/ui/Button.h"

bool RewardedVideo::isReward = false;

namespace {
constexpr int kFirstPlacement = 1;
constexpr int kFallbackPlacement = 0;
} // namespace

void RewardedVideo::Bind(pv::ClassBuilder<RewardedVideo>& c) {
    c.Field("ExchnageCoinsButton", &RewardedVideo::ExchnageCoinsButton)
        .Field("FreeTurnButton", &RewardedVideo::FreeTurnButton)
        .Static("isReward", &RewardedVideo::isReward)
        .Method("OnShowRewardedVideo", &RewardedVideo::OnShowRewardedVideo)
        .Method("OnShowRewardedVideoCoins", &RewardedVideo::OnShowRewardedVideoCoins)
        .Method("onRewardedVideoAdShown", &RewardedVideo::onRewardedVideoAdShown)
        .Method("onRewardedVideoAdCompleted", &RewardedVideo::onRewardedVideoAdCompleted);
}

pv::AdMediationService& RewardedVideo::Service() const {
    return pv::Required(GetEngine().Service<pv::AdMediationService>(), "the ad-mediation service");
}

// Requested on every enable, so that a video may already be loaded at the first press.
void RewardedVideo::OnEnable() { Service().LoadRewardedVideo(kFirstPlacement); }

// Only one placement is fetched per press: the first one while it has nothing, else the fallback.
void RewardedVideo::Prefetch(pv::AdMediationService& service) const {
    // With placement 1 ready and 0 not, a press loads 0 and then shows 1, which leaves the
    // fallback filling up meanwhile. With both ready nothing is loaded.
    if (!service.IsRewardedVideoReady(kFirstPlacement))
        service.LoadRewardedVideo(kFirstPlacement);
    else if (!service.IsRewardedVideoReady(kFallbackPlacement))
        service.LoadRewardedVideo(kFallbackPlacement);
}

// Readiness is asked again here, after the prefetch. If neither placement is ready the press shows
// nothing, and the load just requested can serve a later press.
void RewardedVideo::ShowReadyVideo(pv::AdMediationService& service) const {
    if (service.IsRewardedVideoReady(kFirstPlacement))
        service.ShowRewardedVideo(kFirstPlacement);
    else if (service.IsRewardedVideoReady(kFallbackPlacement))
        service.ShowRewardedVideo(kFallbackPlacement);
}

void RewardedVideo::OnShowRewardedVideo() {
    pv::AdMediationService& service = Service();
    Prefetch(service);
    ShowReadyVideo(service);
}

void RewardedVideo::OnShowRewardedVideoCoins() {
    // Set before the show, so that the mark is in place whenever the completion is reported.
    isReward = true;
    OnShowRewardedVideo();
}

void RewardedVideo::onRewardedVideoAdShown() { LogInfo("Native Callabcks onRewardedVideoAdShown"); }

void RewardedVideo::onRewardedVideoAdCompleted() { LogInfo("Native Callabcks onRewardedVideoAdCompleted"); }
