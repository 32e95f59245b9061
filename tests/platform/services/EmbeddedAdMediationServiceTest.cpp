/*
 * Drives the embedded ad service frame by frame against a small placement table and compares what
 * it shows, reports and records. The fixture adds the service to an engine and gives it the name
 * of the object that carries the listener. A test then asks for ads, runs frames and reads both
 * the listener's journal and the service's list of showing ads. Fill delays pass only while frames
 * run, so a request and its check need enough frames between them. The last two tests work without
 * the fixture, on the table parser and on installing from an absent file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/services/EmbeddedAdMediationService.h"

using namespace pv;
using Lines = std::vector<std::string>;

namespace {

/// Stands in for the facade: hears the service's reports by name.
class AdListener : public Behaviour {
public:
    // Kept in arrival order and compared whole, so a missing, repeated or misplaced report fails a
    // test.
    Lines heard;
    void onBannerAdShown() { heard.push_back("onBannerAdShown"); }
    void onNativeAdShown() { heard.push_back("onNativeAdShown"); }
    void onNativeAdClicked() { heard.push_back("onNativeAdClicked"); }
    void onRewardedVideoAdLoaded() { heard.push_back("onRewardedVideoAdLoaded"); }
    void onRewardedVideoAdShown() { heard.push_back("onRewardedVideoAdShown"); }
    void onRewardedVideoAdCompleted() { heard.push_back("onRewardedVideoAdCompleted"); }
    // Reports arrive as method names, so a handler has to be bound under its exact name to be
    // reachable through reflection.
    static void Bind(ClassBuilder<AdListener>& c) {
        c.Method("onBannerAdShown", &AdListener::onBannerAdShown)
            .Method("onNativeAdShown", &AdListener::onNativeAdShown)
            .Method("onNativeAdClicked", &AdListener::onNativeAdClicked)
            .Method("onRewardedVideoAdLoaded", &AdListener::onRewardedVideoAdLoaded)
            .Method("onRewardedVideoAdShown", &AdListener::onRewardedVideoAdShown)
            .Method("onRewardedVideoAdCompleted", &AdListener::onRewardedVideoAdCompleted);
    }
};

// The run lengths in the tests follow from these numbers: placement 0 fills after 1 second and
// plays a video for 2, placement 1 fills after 0.5 seconds once its first request has failed.
// Change a delay here and the matching RunSeconds calls must change too.
AdPlacements Dashboard() {
    return AdPlacements::Parse(R"({"placements": [
        {"index": 0, "fills": ["banner", "native", "rewarded"], "fillDelay": 1, "showSeconds": 2},
        {"index": 1, "fills": ["banner"], "fillDelay": 0.5, "failures": 1}]})",
                               "test");
}

class EmbeddedAdMediationServiceTest : public ::testing::Test {
protected:
    EmbeddedAdMediationServiceTest()
        : ads(engine.AddService(std::make_unique<EmbeddedAdMediationService>(engine, Dashboard()))) {
        engine.Classes().Register<AdListener>("AdListener");
        listener = &engine.CreateObject("Facade").Add<AdListener>();
        // The name must equal that of the object created just above. This call also becomes the
        // first entry in the service's record of calls.
        ads.Initialize(false, "Facade");
    }
    // Counts 60 frames to a second. Adding 0.5 before the cast rounds to the nearest frame, so
    // 0.95 seconds gives 57 frames even if the product lands slightly below 57.
    void RunSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.RunFrame();
    }
    // Turns each showing ad into text such as "native 0", which makes a failed comparison
    // readable.
    Lines Shown() const {
        Lines out;
        for (const ShownAd& ad : ads.Showing())
            out.push_back(std::string(AdFormatName(ad.format)) + " " + std::to_string(ad.placement));
        return out;
    }
    // Must stay above the reference to the service: members are initialised in declaration order,
    // and the service is added to this engine.
    Engine engine;
    EmbeddedAdMediationService& ads;
    AdListener* listener = nullptr;
};

TEST_F(EmbeddedAdMediationServiceTest, AdsFillAfterTheirDelayInUnscaledTimeAndReportToTheReceiverByName) {
    GameObject& panel = engine.CreateObject("Panel");
    // Scaled time stands still from here, so the ad can fill only if its delay counts unscaled
    // time.
    engine.GetClock().SetTimeScale(0); // a result dialog is open
    ads.ShowNativeAd(panel, 0);
    // 57 frames stop just short of the 1-second delay; the 6 frames run next bring the total to 63
    // and pass it.
    RunSeconds(0.95);
    EXPECT_TRUE(listener->heard.empty());
    RunSeconds(0.1);
    EXPECT_EQ(listener->heard, (Lines{"onNativeAdShown"}));
    EXPECT_EQ(Shown(), (Lines{"native 0"}));
    ASSERT_TRUE(ads.Click(AdFormat::Native));
    engine.RunFrame();
    EXPECT_EQ(listener->heard, (Lines{"onNativeAdShown", "onNativeAdClicked"}));
    ads.HideNativeAd(0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(ads.Click(AdFormat::Native));
}

TEST_F(EmbeddedAdMediationServiceTest, HidingBeforeTheFillCancelsItAndAPanelThatWentGetsNothing) {
    GameObject& panel = engine.CreateObject("Panel");
    ads.ShowBanner(0);
    ads.HideBanner();
    ads.ShowNativeAd(panel, 0);
    // The native request is still pending when its panel goes. Running 2 seconds, twice the fill
    // delay, would reveal a late banner or native ad.
    engine.Destroy(panel);
    RunSeconds(2);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(EmbeddedAdMediationServiceTest, ANewBannerReplacesTheOneOnScreen) {
    ads.ShowBanner(0);
    RunSeconds(1.1);
    ads.ShowBanner(1); // its first request fails
    RunSeconds(1);
    // Asking for banner 1 takes banner 0 off the screen even though the new request brings
    // nothing.
    EXPECT_TRUE(Shown().empty());
    // The one failure of placement 1 is used up, so this request fills after 0.5 seconds, within
    // the 0.6 that are run.
    ads.ShowBanner(1);
    RunSeconds(0.6);
    EXPECT_EQ(Shown(), (Lines{"banner 1"}));
    EXPECT_EQ(listener->heard, (Lines{"onBannerAdShown", "onBannerAdShown"}));
}

TEST_F(EmbeddedAdMediationServiceTest, ARewardedVideoLoadsThenPlaysThenCompletes) {
    EXPECT_FALSE(ads.IsRewardedVideoReady(0));
    ads.LoadRewardedVideo(0);
    ads.LoadRewardedVideo(0); // already on its way: not fetched twice
    ads.ShowRewardedVideo(0); // nothing ready yet
    RunSeconds(1.05);
    // A single report shows that the second load was merged into the first, and that the early
    // show request was dropped rather than kept until the video was ready.
    EXPECT_EQ(listener->heard, (Lines{"onRewardedVideoAdLoaded"}));
    EXPECT_TRUE(ads.IsRewardedVideoReady(0));
    ads.ShowRewardedVideo(0);
    // Showing uses up the loaded video at once, before the next frame runs.
    EXPECT_FALSE(ads.IsRewardedVideoReady(0));
    EXPECT_EQ(listener->heard.size(), 1u); // never in the frame of the request
    engine.RunFrame();
    EXPECT_EQ(Shown(), (Lines{"rewarded 0"}));
    // 123 frames pass the 2 seconds of playing time, which is 120 frames.
    RunSeconds(2.05);
    EXPECT_EQ(listener->heard,
              (Lines{"onRewardedVideoAdLoaded", "onRewardedVideoAdShown", "onRewardedVideoAdCompleted"}));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(EmbeddedAdMediationServiceTest, EveryCallIsRecordedWithItsArguments) {
    GameObject& icon = engine.CreateObject("Icon");
    // Placement 7 has no row in the table, yet the calls for it are recorded all the same.
    ads.ShowIconAd(icon, 7);
    ads.DestroyIconAd(icon, 7);
    ads.IsHideAds();
    Lines calls;
    for (const AdCall& call : ads.Calls()) calls.push_back(call.Text());
    EXPECT_EQ(calls, (Lines{"initialize false Facade", "show-icon Icon 7", "destroy-icon Icon 7", "is-hide-ads"}));
}

TEST(AdPlacementsTest, ReadsTheDashboardAndNamesWhatIsWrong) {
    const AdPlacements table = AdPlacements::Parse(
        R"({"hideAds": true, "rateUsLink": "market://details?id=a.b", "placements": [{"index": 3, "fills": ["icon"]}]})",
        "p.json");
    EXPECT_TRUE(table.hideAds);
    EXPECT_EQ(table.rateUsLink, "market://details?id=a.b");
    // Lookup goes by the index field, not by position: the row stands first in the array but has
    // index 3, so 3 is found and 0 gives null.
    ASSERT_NE(table.Find(3), nullptr);
    EXPECT_TRUE(table.Find(3)->Fills(AdFormat::Icon));
    EXPECT_FALSE(table.Find(3)->Fills(AdFormat::Banner));
    EXPECT_EQ(table.Find(0), nullptr);

    // Pairs a faulty document with a piece of the message it must produce; the piece may sit
    // anywhere in the text.
    const std::vector<std::pair<const char*, const char*>> bad{
        {"[1]", "p.json: expected a JSON object"},
        {R"({"placement": []})", "p.json: unknown field 'placement'"},
        {R"({"placements": [{"fills": []}]})", "p.json: placements[0]: field 'index' is missing"},
        {R"({"placements": [{"index": 1, "fills": ["video"]}]})", "p.json: placements[0]: field 'fills': expected"},
        {R"({"placements": [{"index": 1, "fillDelay": "soon"}]})",
         "p.json: placements[0]: field 'fillDelay': expected a number"},
        {R"({"placements": [{"index": 1}, {"index": 1}]})", "p.json: placement index 1 is listed twice"},
        {R"({"placements": [{"index": 1, "failures": -1}]})", "cannot be negative"},
        {"{", "p.json: not valid JSON"},
    };
    for (const auto& [json, message] : bad) {
        SCOPED_TRACE(json);
        try {
            AdPlacements::Parse(json, "p.json");
            // Reached only when Parse returns normally. An exception of another type passes the
            // catch below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const AdPlacementsError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(AdPlacementsTest, AMissingFileLeavesAServiceThatFillsNothing) {
    Engine engine;
    EmbeddedAdMediationService& ads = EmbeddedAdMediationService::Install(engine, "/nonexistent/ads/placements.json");
    EXPECT_EQ(engine.Service<AdMediationService>(), &ads);
    // An assertion rather than an expectation, because calling back() on an empty list is
    // undefined.
    ASSERT_GE(engine.GetLog().Count(), 1u);
    EXPECT_EQ(engine.GetLog().Lines().back().text,
              "Ads: no placements file '/nonexistent/ads/placements.json'; no placement fills");
    EXPECT_EQ(engine.GetLog().Lines().back().level, LogLevel::Info); // a data folder without ads
    ads.ShowBanner(0);
    for (int i = 0; i < 120; ++i) engine.RunFrame();
    EXPECT_TRUE(ads.Showing().empty());
}

} // namespace
