/*
 * Plays the part of an ad network by turning each show or load call into a timed report. A call is
 * recorded, checked against the dashboard by Fills and queued in pending_ by Schedule. After the
 * frame steps, OnAfterFrameSteps takes out the reports that are due, and Deliver lets Apply change
 * the ads on screen or the ready videos before Send tells the receiver object. Some reports queue
 * a follow-up, such as the end of a video. Hiding an ad has to clear both pending_ and shown_, or
 * an ad still on its way would appear later.
 */
#include "platform/services/EmbeddedAdMediationService.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"

namespace pv {

namespace {
// Slack in seconds for comparing clock times: a report due at 0.5 is delivered when the clock
// reads 0.4999995 instead of waiting one more frame.
constexpr double kDueTolerance = 1e-6;

std::string Decimal(int value) { return std::to_string(value); }

std::string ShownEventOf(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "onBannerAdShown";
    case AdFormat::Interstitial: return "onInterstitialAdShown";
    case AdFormat::Native: return "onNativeAdShown";
    case AdFormat::Icon: return "onIconAdShown";
    case AdFormat::RewardedVideo: return "onRewardedVideoAdShown";
    }
    // Reached only by a value outside the enumerators; Deliver sends no message for an empty event
    // name.
    return {};
}

std::string ClickedEventOf(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "onBannerAdClicked";
    case AdFormat::Interstitial: return "onInterstitialAdClicked";
    case AdFormat::Native: return "onNativeAdClicked";
    case AdFormat::Icon: return "onIconAdClicked";
    case AdFormat::RewardedVideo: return "onRewardedVideoAdClicked";
    }
    return {};
}
} // namespace

std::string AdCall::Text() const {
    std::string text = name;
    for (const std::string& arg : args) text += " " + arg;
    return text;
}

EmbeddedAdMediationService::EmbeddedAdMediationService(Engine& engine, AdPlacements placements)
    : engine_(engine), placements_(std::move(placements)) {
    // Each placement starts with its configured number of failures, which Fills counts down over
    // the run.
    for (const auto& [index, placement] : placements_.placements) failuresLeft_[index] = placement.failures;
}

EmbeddedAdMediationService& EmbeddedAdMediationService::Install(Engine& engine, const std::string& placementsFile) {
    AdPlacements placements;
    // A data folder without a dashboard (a tool's, a test's) has no ads: that is said, not an error.
    std::error_code ec;
    // With the error_code overload a failed check does not throw; it yields false and is handled
    // as a missing file.
    if (!std::filesystem::exists(placementsFile, ec)) {
        engine.GetLog().Info(
            fmt::format("Ads: no placements file {}; no placement fills", QuotedText::Single(placementsFile)));
    } else
        try {
            // If Load throws, the assignment never happens and placements stays empty, so the
            // service is still installed and its requests simply find no ad.
            placements = AdPlacements::Load(placementsFile);
        } catch (const AdPlacementsError& e) {
            engine.GetLog().Error(fmt::format("Ads: {}; no placement fills", e.what()));
        }
    // The engine takes ownership here; the reference is then used to make the same object
    // available under its interface as well.
    auto& service = engine.AddService(std::make_unique<EmbeddedAdMediationService>(engine, std::move(placements)));
    engine.ExposeService<AdMediationService>(service);
    return service;
}

std::string EmbeddedAdMediationService::PlacementsFileIn(const std::string& streamingAssets) {
    return streamingAssets + "/ads/placements.json";
}

void EmbeddedAdMediationService::Record(std::string name, std::vector<std::string> args) {
    calls_.push_back({std::move(name), std::move(args), engine_.GetClock().FrameCount()});
}

// A placement that is unknown or lacks the format is turned down without spending a failure.
// Otherwise the failures are used up first: with failures = 2, the first two requests get nothing
// and the third fills. The count belongs to the placement, so its formats share it.
bool EmbeddedAdMediationService::Fills(int placement, AdFormat format) {
    const AdPlacement* entry = placements_.Find(placement);
    if (!entry || !entry->Fills(format)) {
        engine_.GetLog().Info(fmt::format("Ads: placement {} has no {} ads", placement, AdFormatName(format)));
        return false;
    }
    if (int& left = failuresLeft_[placement]; left > 0) {
        --left;
        engine_.GetLog().Info(
            fmt::format("Ads: placement {} found no {} ad this time", placement, AdFormatName(format)));
        return false;
    }
    return true;
}

double EmbeddedAdMediationService::DelayOf(int placement) const {
    const AdPlacement* entry = placements_.Find(placement);
    // An unlisted placement gets the default delay of AdPlacement.
    return entry ? entry->fillDelay : AdPlacement{}.fillDelay;
}

double EmbeddedAdMediationService::ShowSecondsOf(int placement) const {
    const AdPlacement* entry = placements_.Find(placement);
    return entry ? entry->showSeconds : AdPlacement{}.showSeconds;
}

// Stamps the report with its due time and the current frame. OnAfterFrameSteps needs the frame to
// hold back a report with delay 0 until a later frame.
void EmbeddedAdMediationService::Schedule(Pending pending, double delay) {
    pending.due = engine_.GetClock().UnscaledTime() + delay;
    pending.frame = engine_.GetClock().FrameCount();
    pending_.push_back(std::move(pending));
}

// Drops reports that have not been delivered yet. An empty placement matches every placement and a
// null host matches every host.
void EmbeddedAdMediationService::Cancel(AdFormat format, std::optional<int> placement, const GameObject* host) {
    std::erase_if(pending_, [&](const Pending& p) {
        return p.format == format && (!placement || p.placement == *placement) && (!host || p.host.Get() == host);
    });
}

// Takes ads off the screen list without sending an event; a null host matches every host.
void EmbeddedAdMediationService::Remove(AdFormat format, int placement, const GameObject* host) {
    std::erase_if(shown_, [&](const ShownAd& ad) {
        return ad.format == format && ad.placement == placement && (!host || ad.host.Get() == host);
    });
}

// Calls ------------------------------------------------------------------------------------------

void EmbeddedAdMediationService::Initialize(bool userConsent, std::string receiver) {
    Record("initialize", {userConsent ? "true" : "false", receiver});
    initialized_ = true;
    userConsent_ = userConsent;
    // Send reads this name at delivery, so a second call also redirects reports that are already
    // queued.
    receiver_ = std::move(receiver);
}

void EmbeddedAdMediationService::ShowBanner(int placement) {
    Record("show-banner", {Decimal(placement)});
    // One banner at a time: a new request replaces the one on screen and any on its way.
    Cancel(AdFormat::Banner, std::nullopt, nullptr);
    std::erase_if(shown_, [](const ShownAd& ad) { return ad.format == AdFormat::Banner; });
    if (Fills(placement, AdFormat::Banner))
        Schedule({.format = AdFormat::Banner, .placement = placement, .event = ShownEventOf(AdFormat::Banner)},
                 DelayOf(placement));
}

// Clears the queue as well as the screen, so that a banner still waiting for its delay does not
// turn up after being hidden.
void EmbeddedAdMediationService::HideBanner() {
    Record("hide-banner");
    Cancel(AdFormat::Banner, std::nullopt, nullptr);
    std::erase_if(shown_, [](const ShownAd& ad) { return ad.format == AdFormat::Banner; });
}

void EmbeddedAdMediationService::ShowInterstitial(int placement) {
    Record("show-interstitial", {Decimal(placement)});
    if (Fills(placement, AdFormat::Interstitial))
        Schedule(
            {.format = AdFormat::Interstitial, .placement = placement, .event = ShownEventOf(AdFormat::Interstitial)},
            DelayOf(placement));
}

void EmbeddedAdMediationService::ShowNativeAd(GameObject& panel, int placement) {
    Record("show-native", {panel.Name(), Decimal(placement)});
    if (Fills(placement, AdFormat::Native))
        Schedule({.format = AdFormat::Native,
                  .placement = placement,
                  .host = panel,
                  .event = ShownEventOf(AdFormat::Native)},
                 DelayOf(placement));
}

// Works by placement alone, so it clears that placement's native ads on every panel.
void EmbeddedAdMediationService::HideNativeAd(int placement) {
    Record("hide-native", {Decimal(placement)});
    Cancel(AdFormat::Native, placement, nullptr);
    Remove(AdFormat::Native, placement, nullptr);
}

void EmbeddedAdMediationService::ShowIconAd(GameObject& icon, int placement) {
    Record("show-icon", {icon.Name(), Decimal(placement)});
    if (Fills(placement, AdFormat::Icon))
        Schedule(
            {.format = AdFormat::Icon, .placement = placement, .host = icon, .event = ShownEventOf(AdFormat::Icon)},
            DelayOf(placement));
}

// Unlike HideNativeAd this also matches the object, so another icon showing the same placement
// stays.
void EmbeddedAdMediationService::DestroyIconAd(GameObject& icon, int placement) {
    Record("destroy-icon", {icon.Name(), Decimal(placement)});
    Cancel(AdFormat::Icon, placement, &icon);
    Remove(AdFormat::Icon, placement, &icon);
}

void EmbeddedAdMediationService::LoadRewardedVideo(int placement) {
    Record("load-rewarded", {Decimal(placement)});
    // A video that is ready or on its way is not fetched twice.
    if (readyVideos_.contains(placement) || loadingVideos_.contains(placement)) return;
    if (!Fills(placement, AdFormat::RewardedVideo)) return;
    loadingVideos_.insert(placement);
    // Loading puts nothing on screen, hence appear = false; Apply recognises this report by its
    // event name.
    Schedule({.format = AdFormat::RewardedVideo,
              .placement = placement,
              .appear = false,
              .event = "onRewardedVideoAdLoaded"},
             DelayOf(placement));
}

bool EmbeddedAdMediationService::IsRewardedVideoReady(int placement) {
    Record("is-rewarded-ready", {Decimal(placement)});
    return readyVideos_.contains(placement);
}

void EmbeddedAdMediationService::ShowRewardedVideo(int placement) {
    Record("show-rewarded", {Decimal(placement)});
    // Showing uses up the ready video, so each load pays for one show. The placement can be loaded
    // again at once, even before this video has ended.
    if (!readyVideos_.erase(placement)) {
        engine_.GetLog().Info(fmt::format("Ads: placement {} has no rewarded video ready", placement));
        return;
    }
    Schedule(
        {.format = AdFormat::RewardedVideo, .placement = placement, .event = ShownEventOf(AdFormat::RewardedVideo)}, 0);
}

std::string EmbeddedAdMediationService::RateUsLink() {
    Record("rate-us-link");
    return placements_.rateUsLink;
}

std::string EmbeddedAdMediationService::MoreAppsLink() {
    Record("more-apps-link");
    return placements_.moreAppsLink;
}

bool EmbeddedAdMediationService::IsHideAds() {
    Record("is-hide-ads");
    // The flag is only handed to the caller; the show calls here do not consult it.
    return placements_.hideAds;
}

bool EmbeddedAdMediationService::Click(AdFormat format) {
    // Going through Showing() skips ads whose host object is gone. The queued report carries no
    // host, which Deliver accepts because appear is false.
    for (const ShownAd& ad : Showing()) {
        if (ad.format != format) continue;
        Schedule({.format = format, .placement = ad.placement, .appear = false, .event = ClickedEventOf(format)}, 0);
        return true;
    }
    return false;
}

std::vector<ShownAd> EmbeddedAdMediationService::Showing() const {
    std::vector<ShownAd> out;
    for (const ShownAd& ad : shown_) {
        // Only native and icon ads live on an object; for the other formats an empty host is
        // normal and must not hide the ad.
        const bool needsHost = ad.format == AdFormat::Native || ad.format == AdFormat::Icon;
        if (!needsHost || ad.host) out.push_back(ad);
    }
    return out;
}

// Reports ----------------------------------------------------------------------------------------

void EmbeddedAdMediationService::OnAfterFrameSteps() {
    const double now = engine_.GetClock().UnscaledTime();
    const std::uint64_t frame = engine_.GetClock().FrameCount();
    std::vector<Pending> due;
    std::erase_if(pending_, [&](const Pending& p) {
        if (p.frame >= frame || p.due > now + kDueTolerance) return false;
        due.push_back(p);
        return true;
    });
    // Reports go out by due time, and the stable sort keeps those with equal times in the order
    // they were requested.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (const Pending& p : due) Deliver(p);
}

void EmbeddedAdMediationService::Deliver(const Pending& pending) {
    const bool needsHost = pending.format == AdFormat::Native || pending.format == AdFormat::Icon;
    if (needsHost && pending.appear && !pending.host) return; // its panel went meanwhile
    // The state changes before the message goes out, so a receiver that hears
    // onRewardedVideoAdLoaded and asks IsRewardedVideoReady gets true.
    Apply(pending);
    if (!pending.event.empty()) Send(pending.event);
}

// Picks the state change by event name first and by the appear flag second. The order matters:
// loaded, completed and clicked reports all have appear = false, so the first two must be handled
// before the early return for clicks.
void EmbeddedAdMediationService::Apply(const Pending& pending) {
    const AdFormat format = pending.format;
    const int placement = pending.placement;
    if (pending.event == "onRewardedVideoAdLoaded") {
        loadingVideos_.erase(placement);
        readyVideos_.insert(placement);
        return;
    }
    if (pending.event == "onRewardedVideoAdShown") {
        // The video plays, then completes; the reward is the receiver's business.
        shown_.push_back({format, placement, {}});
        // With 5 show seconds and delivery at time 12, the completed report is due at 17; it takes
        // the video off the list and then tells the receiver.
        Schedule({.format = format, .placement = placement, .appear = false, .event = "onRewardedVideoAdCompleted"},
                 ShowSecondsOf(placement));
        return;
    }
    // The second condition is the silent end of an interstitial, queued below without an event
    // name.
    if (pending.event == "onRewardedVideoAdCompleted" || (pending.event.empty() && !pending.appear)) {
        Remove(format, placement, pending.host.Get());
        return;
    }
    if (!pending.appear) return; // a click changes nothing on screen
    // A new ad replaces the one of the same format and placement on the same object, so repeated
    // requests do not pile up entries.
    if (format == AdFormat::Native || format == AdFormat::Icon) Remove(format, placement, pending.host.Get());
    shown_.push_back({format, placement, pending.host});
    if (format == AdFormat::Interstitial)
        Schedule({.format = format, .placement = placement, .appear = false}, ShowSecondsOf(placement));
}

// The receiver is looked up by name for each event, so it need not exist yet when Initialize is
// called. Without a receiver name, or with no such object, the message is dropped and not retried,
// though the state change from Apply stands.
void EmbeddedAdMediationService::Send(const std::string& event) {
    if (receiver_.empty()) return;
    GameObject* receiver = engine_.Find(receiver_);
    if (!receiver) {
        engine_.GetLog().Warning(fmt::format("Ads: no object named '{}' to receive {}", receiver_, event));
        return;
    }
    engine_.SendMessage(*receiver, event);
}

} // namespace pv
