/*
 * Tests the consent screen and the privacy text end to end: a fixture scene is loaded into a test
 * world, frames are run, and the outcome is read from scene objects, stored preferences, log lines
 * and recorded ad calls. ConsentRig puts the files and the stored consent in place and then loads
 * the scene, so a test mostly chooses the consent value, the platform and whether a facade exists.
 * Button presses are direct calls to the controller's handlers. The ad layer keeps static state,
 * which the rig clears as it is built so that one test does not affect the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsConsentFirstController.h"
#include "ads/HalvardAds.h"
#include "ads/PrivacyTextGetter.h"
#include "ads/Privacy_PolicyUIText.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/services/EmbeddedAdMediationService.h"
#include "platform/ui/Image.h"
#include "tests/ads/AdsWorld.h"

using namespace pv;
using pv::test::AdsWorld;

namespace {

const char* const kPrivacy = "Our privacy text.\nSecond line.";

// One recorded show-banner call: the placement asked for and the frame in which the request came.
struct Banner {
    int placement;
    std::uint64_t frame;
};

/// Placement 0 fills banners after half a second.
AdPlacements BannerDashboard() {
    AdPlacements table;
    // The formats field is a bit mask with one bit per AdFormat value, so shifting 1 by Banner
    // enables that format alone.
    table.placements[0] = {.formats = 1u << static_cast<unsigned>(AdFormat::Banner), .fillDelay = 0.5};
    return table;
}

/// The consent scene of the fixtures (build index 0) and a menu (1), with the ad assets and the
/// embedded ad service; with a facade, the scene is the one that places the consent scene after
/// a facade object, as the game's first scene has it.
class ConsentRig {
public:
    // The order matters: the ad service needs the engine of world, and the static state, files and
    // stored consent must be settled before LoadNow brings in the objects that use them. Load
    // errors are reported through EXPECT, so the constructor still finishes and the test goes on.
    explicit ConsentRig(int consent, RuntimePlatform platform = RuntimePlatform::Desktop, bool facade = true)
        : world(platform),
          ads(world.engine.AddService(std::make_unique<EmbeddedAdMediationService>(world.engine, BannerDashboard()))) {
        world.engine.ExposeService<AdMediationService>(ads);
        Privacy_PolicyUIText::Reset();
        PrivacyTextGetter::Reset();
        HalvardAds::_instance = {};
        // The pictures are written as plain bytes, while WriteAsset below enciphers the privacy
        // text.
        for (const char* name : {"UserSplash.jpg", "ConsentS1.jpg", "ConsentS2.jpg"})
            std::ofstream(world.assets / AdsWorld::kFolder / name, std::ios::binary) << pv::test::TinyPng();
        world.WriteAsset("UserContent.txt", kPrivacy);
        world.prefs->Seed("ConsentAd", consent);
        world.engine.Scenes().SetDataFolder(std::string(PVGAME_TEST_DIR) + "/ads/fixtures");
        std::string error;
        EXPECT_TRUE(world.engine.Scenes().LoadBuildList(error)) << error;
        EXPECT_TRUE(world.engine.Scenes().LoadNow(facade ? "ConsentWithFacade" : "Consent", error)) << error;
    }
    ~ConsentRig() {
        // The static instance outlives this world, so it is cleared before the engine and its
        // objects are destroyed.
        HalvardAds::_instance = {};
        Privacy_PolicyUIText::Reset();
    }

    /// The banners the service was asked for.
    std::vector<Banner> Banners() const {
        std::vector<Banner> banners;
        for (const AdCall& call : ads.Calls())
            if (call.name == "show-banner") banners.push_back({std::stoi(call.args.at(0)), call.frame});
        return banners;
    }
    /// Whether the banner of a placement is on screen.
    bool BannerShowing(int placement) const {
        const auto showing = ads.Showing();
        return std::any_of(showing.begin(), showing.end(), [&](const ShownAd& ad) {
            return ad.format == AdFormat::Banner && ad.placement == placement;
        });
    }

    /// Objects by name, active or not.
    GameObject& Object(const std::string& name) {
        GameObject* found = nullptr;
        world.engine.ForEachObject([&](GameObject& o) {
            if (!found && o.Name() == name) found = &o;
        });
        // Throwing makes a misspelt or unloaded name fail the test with that name, and lets
        // callers use the reference without a null check.
        if (!found) throw std::runtime_error("no object named " + name);
        return *found;
    }
    AdsConsentFirstController& Controller() { return *Object("ConsentCanvas").Get<AdsConsentFirstController>(); }
    bool Shown(const char* name) { return Object(name).IsActiveSelf(); }
    bool HasPicture(const char* name) {
        const Image* image = Object(name).Get<Image>();
        return image->IsEnabled() && image->GetSprite() && image->GetSprite()->pixelsPerUnit == 128.0f;
    }
    /// Frames until the main menu is the active scene; the number of seconds it took.
    double SecondsUntilMenu(int maxFrames = 600) {
        const double start = world.engine.GetClock().Time();
        for (int i = 0; i < maxFrames && world.engine.Scenes().ActiveName() != "Menu"; ++i) world.engine.RunFrame();
        // Gives -1 when the menu is not reached within maxFrames, which fails the callers' checks
        // for a positive or near-six-second time.
        return world.engine.Scenes().ActiveName() == "Menu" ? world.engine.GetClock().Time() - start : -1;
    }

    // Must stay declared before ads, whose initialiser uses this world's engine.
    AdsWorld world;
    EmbeddedAdMediationService& ads;
};

TEST(AdsConsentFirstController, FirstRunShowsTheConsentPicturesUntilConfirmedThenTheMenuAfterSixSeconds) {
    // Both passes share the same expectations after the confirm button, which shows that ticking
    // the box is not a condition for going on.
    for (const bool tickFirst : {false, true}) {
        SCOPED_TRACE(tickFirst ? "confirmed with the box ticked" : "confirmed with the box unticked");
        ConsentRig rig(0);
        rig.world.Frames(3);
        EXPECT_TRUE(rig.Shown("ConsentUntick"));
        EXPECT_FALSE(rig.Shown("ConsentTick"));
        EXPECT_FALSE(rig.Shown("Splash"));
        EXPECT_TRUE(rig.HasPicture("ConsentUntick"));
        EXPECT_TRUE(rig.HasPicture("ConsentTick"));
        EXPECT_TRUE(rig.HasPicture("Splash"));
        EXPECT_EQ(rig.Controller().imagePath1,
                  "file:///" + rig.world.files->StreamingAssetsPath() + "/" + AdsWorld::kFolder + "ConsentS1.jpg");
        EXPECT_TRUE(rig.Banners().empty());
        // With the three frames before, this is about 6.7 s at 60 frames a second, longer than the
        // six-second splash, so a countdown that started without consent would already have loaded
        // the menu.
        rig.world.Frames(400);
        EXPECT_EQ(rig.world.engine.Scenes().ActiveBuildIndex(), 0); // waits for the player

        if (tickFirst) {
            rig.Controller().On_tickbutton();
            EXPECT_TRUE(rig.Shown("ConsentTick"));
            EXPECT_FALSE(rig.Shown("ConsentUntick"));
        }
        rig.Controller().On_consentokbutton();
        EXPECT_EQ(rig.world.prefs->GetInt("ConsentAd"), 1);
        EXPECT_TRUE(rig.Shown("Splash"));
        EXPECT_FALSE(rig.Shown("ConsentTick"));
        EXPECT_FALSE(rig.Shown("ConsentUntick"));
        // An ASSERT, because the next line indexes the first banner.
        ASSERT_EQ(rig.Banners().size(), 1u);
        EXPECT_EQ(rig.Banners()[0].placement, 0);
        // 40 frames are about 0.67 s, enough to pass the 0.5 s fill delay of the dashboard.
        rig.world.Frames(40);
        EXPECT_TRUE(rig.BannerShowing(0));
        // The 40 frames already run count towards the six seconds, so about 5.33 s should remain
        // here.
        EXPECT_NEAR(rig.SecondsUntilMenu() + 40.0 / 60, 6.0, 0.05);
    }
}

TEST(AdsConsentFirstController, LaterRunsGoStraightToTheSplashBannerAndMenu) {
    ConsentRig rig(1);
    rig.world.Frames(1);
    ASSERT_EQ(rig.Banners().size(), 1u);
    EXPECT_EQ(rig.Banners()[0].placement, 0);
    // With consent stored, the banner is requested in the very first frame, without waiting for a
    // button.
    EXPECT_EQ(rig.Banners()[0].frame, 1u);
    EXPECT_TRUE(rig.Shown("Splash"));
    EXPECT_FALSE(rig.Shown("ConsentUntick"));
    EXPECT_FALSE(rig.Shown("ConsentTick"));
    // The facade started before the controller, so its first hide does not take the banner away.
    rig.world.Frames(40);
    EXPECT_TRUE(rig.BannerShowing(0));
    const double seconds = rig.SecondsUntilMenu() + 40.0 / 60;
    // Adds the single frame run at the start, so the whole time is 1 + 40 frames plus the wait for
    // the menu.
    EXPECT_NEAR(seconds + 1.0 / 60, 6.0, 0.05);
}

TEST(AdsConsentFirstController, WithoutFacadeTheBannerFailureIsLoggedAndTheMenuStillLoads) {
    ConsentRig rig(1, RuntimePlatform::Desktop, /*facade=*/false);
    // The lower bound shows that the failed banner does not shorten the splash, and it also
    // rejects the -1 of a menu that never loads.
    EXPECT_GT(rig.SecondsUntilMenu(), 5.9);
    EXPECT_TRUE(rig.world.Logged("Pre Splash Screen Fail ShowBigBannerTopLeft"));
    EXPECT_TRUE(rig.Banners().empty());
}

TEST(AdsConsentFirstController, WithdrawBringsTheConsentScreenBackOnTheNextRun) {
    // Only this number passes from the first world to the second; the inner scope destroys the
    // first rig before the next is built.
    int stored = 0;
    {
        ConsentRig rig(1);
        rig.world.Frames(2);
        rig.Controller().On_withdraw();
        // The default of -1 tells a missing key apart from a stored 0.
        stored = rig.world.prefs->GetInt("ConsentAd", -1);
    }
    EXPECT_EQ(stored, 0);
    ConsentRig next(stored);
    next.world.Frames(3);
    EXPECT_TRUE(next.Shown("ConsentUntick"));
    EXPECT_TRUE(next.Banners().empty());
}

TEST(AdsConsentFirstController, MissingUntickedPictureLeavesItsPanelHidden) {
    ConsentRig rig(0);
    // The scene is loaded but no frame has run yet, so the file is gone before the controller
    // looks for it.
    std::filesystem::remove(rig.world.assets / AdsWorld::kFolder / "ConsentS1.jpg");
    rig.world.Frames(3);
    EXPECT_FALSE(rig.Shown("ConsentUntick"));
    bool logged = false;
    for (const LogLine& l : rig.world.engine.GetLog().Lines()) logged = logged || l.text.starts_with("filenotfound");
    EXPECT_TRUE(logged);
    // The handler shows the panel even though its picture never loaded.
    rig.Controller().On_Untickbutton();
    EXPECT_TRUE(rig.Shown("ConsentUntick"));
}

// ---- the privacy text ------------------------------------------------------------------------------

TEST(Privacy_PolicyUIText, ReadOnceInTheConsentSceneThenShownFromMemoryInLaterScenes) {
    ConsentRig rig(0);
    rig.world.Frames(2);
    EXPECT_EQ(rig.Object("PrivacyLabel").Get<Text>()->GetText(), kPrivacy);
    EXPECT_TRUE(Privacy_PolicyUIText::check);
    // The file is gone: the menu's labels can only come from the kept copy.
    std::filesystem::remove(rig.world.assets / AdsWorld::kFolder / "UserContent.txt");
    rig.Controller().On_consentokbutton();
    // An ASSERT, because the menu's label exists only once that scene is loaded and Object throws
    // for an unknown name.
    ASSERT_GT(rig.SecondsUntilMenu(), 0);
    rig.world.Frames(1);
    EXPECT_EQ(rig.Object("MenuPrivacyLabel").Get<Text>()->GetText(), kPrivacy);
}

TEST(Privacy_PolicyUIText, ConsentSceneAfterConsentLeavesTheTextToTheFirstLaterScene) {
    ConsentRig rig(1, RuntimePlatform::Android);
    rig.world.Frames(2);
    // Consent is already stored, so the consent scene leaves the text unread and its label empty;
    // the flag turns true only after the menu has read the file.
    EXPECT_FALSE(Privacy_PolicyUIText::check);
    EXPECT_EQ(rig.Object("PrivacyLabel").Get<Text>()->GetText(), "");
    ASSERT_GT(rig.SecondsUntilMenu(), 0);
    rig.world.Frames(3); // Android reads it through the web client
    EXPECT_TRUE(Privacy_PolicyUIText::check);
    EXPECT_EQ(rig.Object("MenuPrivacyLabel").Get<Text>()->GetText(), kPrivacy);
}

TEST(PrivacyTextGetter, ReadsTheTextAndShowsTheSplash) {
    ConsentRig rig(1);
    GameObject& holder = rig.world.engine.CreateObject("Getter");
    GameObject& splash = rig.world.engine.CreateObject("GetterSplash");
    splash.Add<Image>();
    auto& getter = holder.Add<PrivacyTextGetter>();
    getter.G_loadingsplash = &splash;
    getter.onloadprivacycontent();
    // The text is there as soon as the call returns, with no frame run; the picture is checked
    // only after two frames.
    EXPECT_EQ(PrivacyTextGetter::privacy_Content, kPrivacy);
    rig.world.Frames(2);
    // Without this check, a missing picture would let the next line pass by comparing null with
    // null.
    ASSERT_TRUE(getter.tempaddsprite);
    EXPECT_EQ(splash.Get<Image>()->GetSprite(), getter.tempaddsprite);
}

} // namespace
