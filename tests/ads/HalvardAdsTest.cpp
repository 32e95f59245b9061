/*
 * Drives the ad facade, the placement components and the rewarded-video flow in a small engine
 * world and compares the exact, ordered list of calls that the embedded ad service recorded. A
 * test typically puts the component under test on an inactive object, sets its fields, calls Mark
 * and then activates it, because the placements make their calls at the moment they are enabled or
 * disabled. Timed behaviour is driven with RunSeconds, and a time scale of zero shows which waits
 * follow the game's clock. HalvardAds::_instance and RewardedVideo::isReward are static and so
 * belong to no single facade or panel.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ads/HalvardIconAd.h"
#include "ads/HalvardNativeAd.h"
#include "ads/LoadingAd.h"
#include "ads/NativePanel.h"
#include "ads/PanelAds.h"
#include "ads/PrivacyPolicyAd.h"
#include "ads/SelectionSceneAds.h"
#include "ads/ShowSmartBanner.h"
#include "ads/TestAdsScript.h"
#include "tests/ads/AdWorld.h"

using Lines = std::vector<std::string>;

namespace {

// Compares whole lines, so a text that is merely part of a longer log line does not count as
// found.
bool Contains(const Lines& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The facade initialises the service in its start, which runs in the first frame and not inside
// Add. That is why userConsent can still be set after Add and reaches the service as "initialize
// true".
TEST(HalvardAdsTest, StartInitialisesWithConsentAndHidesTheBanner) {
    AdWorld world;
    HalvardAds& facade = world.engine.CreateObject("HalvardAds").Add<HalvardAds>();
    facade.userConsent = true;
    world.engine.RunFrame();
    EXPECT_EQ(world.Calls(), (Lines{"initialize true HalvardAds", "hide-banner"}));
    EXPECT_EQ(world.ads.Receiver(), "HalvardAds");
    EXPECT_TRUE(Contains(world.LogLines(), "HideBanner"));
}

// The facade that registered first keeps its place. A second one destroys its own object, which is
// gone after the next frame, so a scene that brings another facade does not end up with two.
TEST(HalvardAdsTest, SecondFacadeRemovesItsOwnObjectAndInstanceFindsTheFirst) {
    AdWorld world;
    HalvardAds& first = world.AddFacade();
    world.engine.CreateObject("Another").Add<HalvardAds>();
    world.engine.RunFrame();
    EXPECT_EQ(world.engine.Find("Another"), nullptr);
    EXPECT_EQ(HalvardAds::Instance(world.engine).Get(), &first);

    // A destroyed facade reads as none, so the lookup runs again and finds the scene's other one.
    world.engine.Destroy(first.GetGameObject());
    world.engine.RunFrame();
    EXPECT_FALSE(HalvardAds::_instance);
    HalvardAds& later = world.engine.CreateObject("Later").Add<HalvardAds>();
    // Clearing the reference makes the next Instance call search the scene, whatever was stored
    // when "Later" was added.
    HalvardAds::_instance = nullptr;
    EXPECT_EQ(HalvardAds::Instance(world.engine).Get(), &later);
}

// Six operations give seven service calls, because a smart banner first hides the current banner
// and then shows its own. Each operation still writes just one log line.
TEST(HalvardAdsTest, OperationsLogTheirNameAndForwardInOrder) {
    AdWorld world;
    HalvardAds& facade = world.AddFacade();
    pv::GameObject& panel = world.engine.CreateObject("Panel");
    // The facade has already initialised the service and hidden the banner here; Mark keeps those
    // calls and log lines out of the lists compared below.
    world.Mark();
    facade.ShowSmartBanner(2);
    facade.ShowNativeAd(panel, 1);
    facade.HideNativeAd(1);
    facade.ShowAdIcon(panel, 3);
    facade.MoreAppsHideAdIcon(panel, 3);
    facade.LoadRewardedVideo(1);
    EXPECT_EQ(world.Calls(), (Lines{"hide-banner", "show-banner 2", "show-native Panel 1", "hide-native 1",
                                    "show-icon Panel 3", "destroy-icon Panel 3", "load-rewarded 1"}));
    // The load writes the show's line: the game has always logged it so.
    EXPECT_EQ(world.LogLines(), (Lines{"ShowSmartBanner", "ShowNativeAd", "HideNativeAd", "ShowAdIcon",
                                       "MoreAppsHideAdIcon", "ShowRewardedVideo"}));
}

TEST(HalvardAdsTest, RateUsAndMoreAppsOpenTheServiceLinks) {
    AdWorld world;
    HalvardAds& facade = world.AddFacade();
    world.Mark();
    facade.RateUs();
    facade.MoreApps();
    // A fatal assertion, since the two lines below index the list and would read past its end if a
    // request were absent.
    ASSERT_EQ(world.urls.Requests().size(), 2u);
    EXPECT_EQ(world.urls.Requests()[0].url, "market://details?id=com.pvgame.player");
    EXPECT_EQ(world.urls.Requests()[1].url, "market://search?q=pub:PV%20Games");
    EXPECT_EQ(world.LogLines(), (Lines{"RateUs", "MoreApps"}));
}

// With no ad service exposed, the operations catch the failure themselves and log it, so callers
// such as buttons and placements need no guard of their own.
TEST(HalvardAdsTest, WithoutTheServiceEveryOperationLogsAnErrorAndEndsQuietly) {
    pv::Engine engine;
    RegisterAdsClasses(engine.Classes());
    HalvardAds& facade = engine.CreateObject("HalvardAds").Add<HalvardAds>();
    engine.RunFrame(); // the start's initialisation fails inside its own catch
    pv::GameObject& panel = engine.CreateObject("Panel");
    EXPECT_NO_THROW({
        facade.ShowSmartBanner(1);
        facade.ShowNativeAd(panel, 1);
        facade.RateUs();
    });
    int errors = 0;
    for (const pv::LogLine& line : engine.GetLog().Lines())
        if (line.level == pv::LogLevel::Error && line.text == "the ad-mediation service is missing") ++errors;
    // One error comes from the start and one from each of the three operations, which makes four.
    // ShowSmartBanner counts once, although with a service it makes two calls.
    EXPECT_EQ(errors, 4);
    // This query lets the empty reference's error reach its caller, unlike the operations above,
    // which end quietly. Code that asks for availability must therefore have a service or handle
    // the exception.
    EXPECT_THROW(facade.IsRewardedVideoAvailable(1), pv::EmptyRefError);
}

// Two indices are at work: PanelAdsIndex (2) for the panel's own banner and interstitial while it
// is open, and SmartBannerIndex (0) for the banner put back when it closes.
TEST(HalvardAdsTest, PanelAdsShowsItsBannerAndInterstitialAndRestoresTheOtherBannerWhenItGoes) {
    AdWorld world;
    world.AddFacade();
    // The object stays inactive until both indices are set, because enabling the component uses
    // them at once.
    PanelAds& ads = world.AddInactive<PanelAds>("Panel");
    ads.PanelAdsIndex = 2;
    ads.SmartBannerIndex = 0;
    world.Mark();
    ads.GetGameObject().Activate();
    EXPECT_EQ(world.Calls(), (Lines{"hide-banner", "show-banner 2", "show-interstitial 2"}));
    world.Mark();
    ads.GetGameObject().Deactivate();
    EXPECT_EQ(world.Calls(), (Lines{"hide-banner", "show-banner 0"}));
}

// One table row per placement, giving the calls expected when it is enabled and when it is
// disabled. The lists are compared in order, so a banner shown before the old one is hidden fails
// the row.
TEST(HalvardAdsTest, PlacementsCallTheFacadeOnTheirMoments) {
    struct Case {
        const char* name;
        // Adds the placement to an inactive object, sets its index and returns it as the common
        // base, so that the loop can treat the different types alike.
        std::function<pv::Behaviour&(AdWorld&)> add;
        // An empty list means that the placement makes no call at that moment, and the loop checks
        // this too.
        Lines onEnable, onDisable;
    };
    const std::vector<Case> cases{
        {"LoadingAd",
         [](AdWorld& w) -> pv::Behaviour& {
             auto& b = w.AddInactive<LoadingAd>("Loading");
             b.sceneIndex = 3;
             return b;
         },
         {"hide-banner", "show-banner 3"},
         {"hide-banner"}},
        {"ShowSmartBanner",
         [](AdWorld& w) -> pv::Behaviour& {
             auto& b = w.AddInactive<ShowSmartBanner>("Menu");
             b.sceneIndex = 1;
             return b;
         },
         {"hide-banner", "show-banner 1"},
         {}},
        {"SelectionSceneAds",
         [](AdWorld& w) -> pv::Behaviour& {
             // The interstitial is asked for before the banner is replaced, the same order that
             // BackToMainMenuAd keeps from its second enabling on.
             auto& b = w.AddInactive<SelectionSceneAds>("Stages");
             b.sceneIndex = 4;
             return b;
         },
         {"show-interstitial 4", "hide-banner", "show-banner 4"},
         {}},
        {"PrivacyPolicyAd",
         [](AdWorld& w) -> pv::Behaviour& {
             // Works the other way round from the banner placements: the banner is hidden while
             // the policy is open, and banner 2 comes back when it closes.
             auto& b = w.AddInactive<PrivacyPolicyAd>("Privacy");
             b.sceneIndex = 2;
             return b;
         },
         {"hide-banner"},
         {"hide-banner", "show-banner 2"}},
        {"HalvardNativeAd",
         [](AdWorld& w) -> pv::Behaviour& {
             // The placement passes its own object as the panel, which is why the object's name
             // "Native" appears in the expected show call. Hiding needs the index alone.
             auto& b = w.AddInactive<HalvardNativeAd>("Native");
             b.sceneIndex = 1;
             return b;
         },
         {"show-native Native 1"},
         {"hide-native 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps one placement's calls out of the next row's lists.
        AdWorld world;
        world.AddFacade();
        pv::Behaviour& placement = c.add(world);
        world.Mark();
        placement.GetGameObject().Activate();
        EXPECT_EQ(world.Calls(), c.onEnable);
        world.Mark();
        placement.GetGameObject().Deactivate();
        EXPECT_EQ(world.Calls(), c.onDisable);
    }
}

// Leaving sceneIndex at its default is reported as an error, but the hide call carries no index
// and so is made all the same.
TEST(HalvardAdsTest, PrivacyPolicyAdWithoutIndexReportsItAndStillHidesTheBanner) {
    AdWorld world;
    world.AddFacade();
    PrivacyPolicyAd& privacy = world.AddInactive<PrivacyPolicyAd>("Privacy");
    world.Mark();
    privacy.GetGameObject().Activate();
    EXPECT_EQ(world.Calls(), (Lines{"hide-banner"}));
    // Held in one local so that begin and end belong to the same container.
    const auto lines = world.engine.GetLog().Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const pv::LogLine& l) {
        return l.level == pv::LogLevel::Error && l.text == "Add Scene Index in PrivacyPolicyAd";
    }));
}

// The first enabling in the process only shows the banner; later ones show an interstitial first.
// The inner block ends the first world before the second scene is built, so what carries over
// between them is static state.
TEST(HalvardAdsTest, BackToMainMenuAdShowsAnInterstitialOnEveryEnablingButTheFirstOfTheProcess) {
    {
        AdWorld world;
        world.AddFacade();
        BackToMainMenuAd& back = world.AddInactive<BackToMainMenuAd>("Menu");
        back.sceneIndex = 3;
        world.Mark();
        back.GetGameObject().Activate();
        EXPECT_EQ(world.Calls(), (Lines{"hide-banner", "show-banner 3"}));
        back.GetGameObject().Deactivate();
        world.Mark();
        back.GetGameObject().Activate();
        EXPECT_EQ(world.Calls(), (Lines{"show-interstitial 3", "hide-banner", "show-banner 3"}));
    }
    // Another scene of the same process: the flag is still set.
    pv::AdPlacements table = AdWorld::EveryFormat();
    pv::Engine engine;
    pv::EmbeddedAdMediationService ads(engine, table);
    engine.ExposeService<pv::AdMediationService>(ads);
    RegisterAdsClasses(engine.Classes());
    engine.CreateObject("HalvardAds").Add<HalvardAds>();
    // Add on an active object enables the component at once, so its calls are there without a
    // frame. No frame has run the facade's start either, hence no "initialize" in the list. The
    // index is the default 0, and the interstitial comes first because the flag was set in the
    // block above.
    engine.CreateObject("Menu").Add<BackToMainMenuAd>();
    Lines calls;
    for (const pv::AdCall& call : ads.Calls()) calls.push_back(call.Text());
    EXPECT_EQ(calls, (Lines{"show-interstitial 0", "hide-banner", "show-banner 0"}));
}

// The refresh loop keeps its rhythm while there is no facade and looks for one again on every
// round, so a facade that arrives later is served without enabling the icon again.
TEST(HalvardAdsTest, IconAdWithoutFacadeMakesNoCallsButItsLoopServesALaterFacade) {
    AdWorld world;
    HalvardIconAd& icon = world.AddInactive<HalvardIconAd>("Icon");
    icon.sceneIndex = 4;
    icon.GetGameObject().Activate();
    world.RunSeconds(9);
    EXPECT_TRUE(world.Calls().empty());

    world.AddFacade();
    world.Mark();
    // One round lasts 8.5 s. The first ended unserved before the facade came; these 8.5 s hold the
    // second round's destroy at about 16.5 s and its show at about 17 s.
    world.RunSeconds(8.5);
    EXPECT_EQ(world.Calls(), (Lines{"destroy-icon Icon 4", "show-icon Icon 4"}));
    world.Mark();
    icon.GetGameObject().Deactivate();
    // Ten seconds is longer than a full round, so a loop that survived the deactivation would add
    // calls here. The single destroy comes from disabling the icon.
    world.RunSeconds(10);
    EXPECT_EQ(world.Calls(), (Lines{"destroy-icon Icon 4"}));
}

// A round is 8 s of waiting, a destroy, another 0.5 s and then a show. The checks sit on both
// sides of these moments: nothing at 7.9 s, the destroy by 8.1 s, the show by 8.6 s.
TEST(HalvardAdsTest, IconAdRefreshesEveryEightAndAHalfSecondsOfGameTime) {
    AdWorld world;
    world.AddFacade();
    HalvardIconAd& icon = world.AddInactive<HalvardIconAd>("Icon");
    icon.GetGameObject().Activate();
    world.Mark();
    world.RunSeconds(7.9);
    EXPECT_TRUE(world.Calls().empty());
    world.RunSeconds(0.2);
    EXPECT_EQ(world.Calls(), (Lines{"destroy-icon Icon 0"}));
    world.RunSeconds(0.5);
    EXPECT_EQ(world.Calls(), (Lines{"destroy-icon Icon 0", "show-icon Icon 0"}));
    // At time scale zero the loop's waits stand still, so twenty more seconds, more than two
    // rounds, bring no call.
    world.engine.GetClock().SetTimeScale(0);
    world.Mark();
    world.RunSeconds(20);
    EXPECT_TRUE(world.Calls().empty());
}

// The five seconds count from each activation. Closing the panel at 4.9 s cancels the pending
// step, and the next activation starts from zero instead of using up the remaining 0.1 s.
TEST(HalvardAdsTest, NativePanelShowsItsCloseButtonAfterFiveSecondsUnlessItWentBefore) {
    AdWorld world;
    pv::GameObject& cross = world.engine.CreateObject("Cross");
    // Switched off by hand so that finding it active later can only be the panel's doing.
    cross.Deactivate();
    NativePanel& panel = world.AddInactive<NativePanel>("Native");
    panel.Cross = cross;

    panel.GetGameObject().Activate();
    world.RunSeconds(4.9);
    panel.GetGameObject().Deactivate();
    // Runs past the fifth second of the cancelled wait, where a wait that had not been stopped
    // would show the button and send the event.
    world.RunSeconds(2);
    EXPECT_FALSE(cross.IsActiveSelf());
    EXPECT_TRUE(world.analytics.Names().empty());

    panel.GetGameObject().Activate();
    world.RunSeconds(5.1);
    EXPECT_TRUE(cross.IsActiveSelf());
    EXPECT_EQ(world.analytics.Names(),
              (Lines{"NativeAd_OnScene" + std::to_string(world.engine.Scenes().ActiveBuildIndex())}));
}

// The rewarded-video flow, through the service's reports to the facade's object.
class RewardedVideoTest : public ::testing::Test {
protected:
    // The facade must exist before the panel is enabled, since enabling loads a video through it.
    // The panel is left inactive so that each test picks that moment.
    RewardedVideoTest() {
        world.AddFacade();
        panel = &world.AddInactive<RewardedVideo>("Rewards");
    }
    // Returns no value when "cashin" was never written, which tells "nothing credited" apart from
    // a credit of zero. A stored value of another type makes std::get throw and fails the test.
    std::optional<int> Cash() const {
        auto value = world.store.Find("cashin");
        return value ? std::optional<int>(std::get<int>(*value)) : std::nullopt;
    }
    AdWorld world;
    RewardedVideo* panel = nullptr;
};

TEST_F(RewardedVideoTest, CoinsVideoCreditsFiveHundredOnlyOnceTheServiceReportsItCompleted) {
    world.Mark();
    panel->GetGameObject().Activate();
    EXPECT_EQ(world.Calls(), (Lines{"load-rewarded 1"}));
    // Gives the load started by enabling the panel time to finish, so that placement 1 is ready
    // when the button is pressed.
    world.RunSeconds(0.6);
    world.Mark();
    panel->OnShowRewardedVideoCoins();
    // Placement 1 is ready, so it needs no load; placement 0 is not and is loaded for a later
    // press. Only then is placement 1 checked again and shown.
    EXPECT_EQ(world.Calls(), (Lines{"is-rewarded-ready 1", "is-rewarded-ready 0", "load-rewarded 0",
                                    "is-rewarded-ready 1", "show-rewarded 1"}));
    EXPECT_TRUE(RewardedVideo::isReward);
    // A result dialog holds the game's clock: the video still plays and completes.
    world.engine.GetClock().SetTimeScale(0);
    world.RunSeconds(0.9);
    EXPECT_FALSE(Cash());
    world.RunSeconds(0.2);
    EXPECT_EQ(Cash(), 500);
    EXPECT_FALSE(RewardedVideo::isReward);
}

// The plain button leaves isReward alone, so the completion report finds it false. Two seconds is
// well beyond the one second a video lasts.
TEST_F(RewardedVideoTest, PlainVideoCreditsNothing) {
    panel->GetGameObject().Activate();
    world.RunSeconds(0.6);
    panel->OnShowRewardedVideo();
    world.RunSeconds(2);
    EXPECT_FALSE(Cash());
}

// The coins press sets isReward even when no video can be shown, and the flag waits for the next
// completed video. The plain button pressed later therefore also pays 500.
TEST_F(RewardedVideoTest, CoinsPressWithNothingReadyLoadsPlacementOneAndCreditsTheVideoShownLater) {
    panel->GetGameObject().Activate();
    world.Mark();
    panel->OnShowRewardedVideoCoins(); // the first load is still on its way
    EXPECT_EQ(world.Calls(),
              (Lines{"is-rewarded-ready 1", "load-rewarded 1", "is-rewarded-ready 1", "is-rewarded-ready 0"}));
    EXPECT_TRUE(RewardedVideo::isReward);
    world.RunSeconds(0.6);
    panel->OnShowRewardedVideo();
    world.RunSeconds(1.2);
    EXPECT_EQ(Cash(), 500);
}

// The fixture's panel was never activated here, so the facade does not find it in the scene. No
// money is written and the flag stays set.
TEST_F(RewardedVideoTest, CompletionWithoutThePanelInTheSceneCreditsNothing) {
    HalvardAds& facade = *HalvardAds::Instance(world.engine);
    RewardedVideo::isReward = true;
    facade.onRewardedVideoAdCompleted();
    EXPECT_FALSE(Cash());
    EXPECT_TRUE(RewardedVideo::isReward);
}

TEST(TestAdsScriptTest, StartShowsTheBannerAndLoadsTheVideoAndButtonsForward) {
    AdWorld world;
    world.AddFacade();
    world.Mark();
    TestAdsScript& test = world.engine.CreateObject("Test").Add<TestAdsScript>();
    // Both indices are set after Add but before the frame that runs the start, which uses
    // SceneIndex for its banner and its load. BigSceneIndex serves the big banner alone.
    test.SceneIndex = 2;
    test.BigSceneIndex = 3;
    world.engine.RunFrame();
    test.BigBanner();
    test.ShowInterstitial();
    test.RewardedVideo();
    test.HideBanner();
    EXPECT_EQ(world.Calls(), (Lines{"hide-banner", "show-banner 2", "load-rewarded 2", "hide-banner", "show-banner 3",
                                    "show-interstitial 2", "show-rewarded 2", "hide-banner"}));
}

} // namespace
