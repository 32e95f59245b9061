/*
 * Tests the rotating icon for promoted games, the prefetch that fills its cache and the component
 * that blinks its parent's first child. IconRig serves icons from a local server, builds the icon
 * with an optional child for the next picture and runs frames by the unscaled clock. An icon picks
 * a game from the static list QuillanAds::arlist, takes its picture from the cache or the server,
 * prepares the next one in the child and slides it in. SlideLog turns the icon's public state into
 * start and end times. The list must be set before the icon is activated, and
 * HalvardAds::_instance is cleared around tests that use a facade.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ads/HalvardAds.h"
#include "ads/LoadAdIcon.h"
#include "ads/MiniADdIcon_script.h"
#include "ads/SwapIcon.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/time/Random.h"
#include "platform/services/EmbeddedAdMediationService.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/ads/AdsWorld.h"

using namespace pv;
using pv::test::AdsWorld;
using Lines = std::vector<std::string>;

namespace {

/// An icon 100 units wide (so a slide takes 0.5 s) with a child for the next icon, over a list of
/// promoted games whose icons a real local server sends.
class IconRig {
public:
    IconRig() {
        // The pattern accepts slashes as well, because a segment holding %2F arrives here already
        // decoded. The path is recorded before the answer is chosen, so failed requests are
        // counted too.
        world.server.Routes().Get(R"(/icons/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            world.Record(req.path);
            if (!serveIcons) {
                res.status = 404;
                return;
            }
            res.set_content(picturesOk ? pv::test::TinyPng() : std::string("<html>no picture</html>"),
                            picturesOk ? "image/png" : "text/html");
        });
        world.server.Start();
    }

    std::string Icon(const std::string& segment) const { return world.server.Url("/icons/" + segment + ".png"); }
    // The script is activated only after the list, its components and the child are in place,
    // since it looks for them when it begins. Without the child it has nowhere to prepare a next
    // icon and does not rotate.
    MiniADdIcon_script& Place(const Lines& games, bool withChild = true) {
        QuillanAds::arlist = games;
        GameObject& icon = world.engine.CreateObject("Icon");
        icon.Deactivate();
        icon.Add<RectTransform>().SetSizeDelta({100, 100});
        icon.Add<Image>();
        auto& script = icon.Add<MiniADdIcon_script>();
        if (withChild) {
            GameObject& next = world.engine.CreateObject("NextIcon", &icon.GetTransform());
            next.Add<RectTransform>().SetSizeDelta({100, 100});
            next.Add<Image>();
        }
        icon.Activate();
        return script;
    }
    // Unscaled time, so the rig's seconds pass whatever the time scale is.
    double Now() { return world.engine.GetClock().UnscaledTime(); }
    void RunSeconds(double seconds, const std::function<void()>& eachFrame = {}) {
        const double end = Now() + seconds;
        // The small tolerance keeps rounding in the summed frame times from adding one frame too
        // many.
        while (Now() < end - 1e-9) {
            world.engine.RunFrame();
            if (eachFrame) eachFrame();
        }
    }
    Lines Opened() const {
        Lines out;
        for (const UrlRequest& r : world.urls->Requests()) out.push_back(r.url);
        return out;
    }
    // A cached icon is a file named after the package, directly in the user folder.
    bool Cached(const std::string& package) const { return std::filesystem::exists(world.user / (package + ".png")); }

    AdsWorld world;
    // Atomic because the server's thread reads these switches while the test changes them.
    std::atomic<bool> serveIcons{true};
    std::atomic<bool> picturesOk{true};
};

/// The moments slides begin and end, with the package shown after each.
struct SlideLog {
    std::vector<double> starts, ends;
    Lines shownAfter;
    bool sliding = false;
    // Meant to be called after every frame: it compares checktransition with its value in the
    // previous frame, so the recorded times are accurate to one frame. The package is read at the
    // end of a slide, when the hand-over to the new game is done.
    void Watch(const MiniADdIcon_script& icon, double now) {
        if (icon.checktransition && !sliding) starts.push_back(now);
        if (!icon.checktransition && sliding) {
            ends.push_back(now);
            shownAfter.push_back(icon.tempaddpackage);
        }
        sliding = icon.checktransition;
    }
};

// With a single game every draw repeats the one already shown, so the search for a different game
// gives up after thirteen draws and accepts the repeat. The rotation then goes on with the same
// game.
TEST(MiniADdIcon_script, OneGameListSettlesAfterThirteenDrawsAndWaitsTwoSecondsAfterEachHandOver) {
    IconRig rig;
    MiniADdIcon_script& icon = rig.Place({rig.Icon("com.solo.game")});
    rig.world.Frames(3); // start, choice, first icon requested and shown
    EXPECT_EQ(icon.tempaddpackage, "com.solo.game");
    EXPECT_EQ(icon.GetGameObject().Get<Image>()->GetSprite()->pixelsPerUnit, 128.0f);
    EXPECT_TRUE(rig.Cached("com.solo.game"));
    // A copy of the generator, taken after the first choice. Advancing the copy by thirteen and
    // comparing the next number of both shows how many draws the icon made in between.
    Random expected = rig.world.engine.GetRandom();
    rig.RunSeconds(2.1);
    ASSERT_TRUE(icon.isNicon);
    EXPECT_EQ(icon.switchtempaddpackage, "com.solo.game");
    for (int draw = 0; draw < 13; ++draw) expected.Next();
    EXPECT_EQ(expected.Next(), rig.world.engine.GetRandom().Next()); // exactly 13 draws were made

    SlideLog slides;
    rig.RunSeconds(12, [&] { slides.Watch(icon, rig.Now()); });
    ASSERT_GE(slides.starts.size(), 3u);
    EXPECT_NEAR(slides.starts[0], 4.0, 0.05); // 4 s after the first choice
    // A pause needs the end of one slide and the start of the next, and the run may stop in the
    // middle of a slide, so both lists bound the loop.
    for (std::size_t i = 0; i + 1 < slides.starts.size() && i < slides.ends.size(); ++i) {
        EXPECT_NEAR(slides.ends[i] - slides.starts[i], 0.5, 0.05); // 100 units at 200 a second
        EXPECT_NEAR(slides.starts[i + 1] - slides.ends[i], 2.0, 0.05);
    }
    EXPECT_EQ(rig.world.Asked(), Lines{"/icons/com.solo.game.png"}); // every later icon from the cache
}

// The wait after a hand-over is 2 s for each list entry that contains the package name as a part.
// "com.twin" occurs in both URLs, giving 2 x 2 = 4 s, while "com.twin.plus" occurs in one and
// waits 2 s.
TEST(MiniADdIcon_script, PackageContainedInTwoEntriesDoublesTheWaitAfterItsHandOver) {
    IconRig rig;
    MiniADdIcon_script& icon = rig.Place({rig.Icon("com.twin"), rig.Icon("com.twin.plus")});
    SlideLog slides;
    rig.RunSeconds(24, [&] { slides.Watch(icon, rig.Now()); });
    ASSERT_GE(slides.ends.size(), 4u);
    int longWaits = 0, shortWaits = 0;
    for (std::size_t i = 0; i + 1 < slides.starts.size() && i < slides.ends.size(); ++i) {
        const double wait = slides.starts[i + 1] - slides.ends[i];
        if (slides.shownAfter[i] == "com.twin") {
            EXPECT_NEAR(wait, 4.0, 0.05);
            ++longWaits;
        } else {
            EXPECT_NEAR(wait, 2.0, 0.05);
            ++shortWaits;
        }
    }
    // The choice of games is random, so these make sure that both kinds of wait were really
    // measured.
    EXPECT_GE(longWaits, 1);
    EXPECT_GE(shortWaits, 1);
}

TEST(MiniADdIcon_script, TapOpensTheCurrentGameAndAfterASlideTheNextOne) {
    IconRig rig;
    MiniADdIcon_script& icon = rig.Place({rig.Icon("com.game.a"), rig.Icon("com.game.b")});
    rig.world.Frames(3);
    const std::string first = icon.tempaddpackage;
    icon.OnMiniaddicon();
    // Together with the three frames above this ends just short of 4 s, when the first slide
    // begins, so the next sprite is ready but not yet handed over.
    rig.RunSeconds(3.9); // the next icon waits in the child
    ASSERT_TRUE(icon.isNicon);
    const Sprite* next = rig.world.engine.Find("NextIcon")->Get<Image>()->GetSprite().Get();
    ASSERT_NE(next, nullptr);
    rig.RunSeconds(0.7); // the first slide (from 4 s, 0.5 s long) has ended
    const std::string second = icon.tempaddpackage;
    EXPECT_NE(first, second);
    // The same sprite object moves from the child to the icon; the picture is not loaded a second
    // time.
    EXPECT_EQ(icon.GetGameObject().Get<Image>()->GetSprite().Get(), next);
    icon.OnMiniaddicon();
    EXPECT_EQ(rig.Opened(), (Lines{"market://details?id=" + first, "market://details?id=" + second}));
}

// The countdown goes on although the icon's own object is inactive: it is still off after 10.9 s
// and back after 11.05 s.
TEST(MiniADdIcon_script, CrossButtonHidesTheIconForElevenSeconds) {
    IconRig rig;
    MiniADdIcon_script& icon = rig.Place({rig.Icon("com.game.a")});
    rig.world.Frames(3);
    icon.OnCrossbtn();
    EXPECT_FALSE(icon.GetGameObject().IsActiveSelf());
    rig.RunSeconds(10.9);
    EXPECT_FALSE(icon.GetGameObject().IsActiveSelf());
    rig.RunSeconds(0.15);
    EXPECT_TRUE(icon.GetGameObject().IsActiveSelf());
}

TEST(MiniADdIcon_script, WithoutAChildTheFirstIconStaysAndNothingRotates) {
    IconRig rig;
    MiniADdIcon_script& icon = rig.Place({rig.Icon("com.game.a"), rig.Icon("com.game.b")}, /*withChild=*/false);
    rig.world.Frames(3);
    EXPECT_FALSE(icon.switchadicon);
    const std::string first = icon.tempaddpackage;
    SlideLog slides;
    // Twenty seconds would hold several slides if the icon rotated, as the first normally starts
    // at 4 s.
    rig.RunSeconds(20, [&] { slides.Watch(icon, rig.Now()); });
    EXPECT_TRUE(slides.starts.empty());
    EXPECT_EQ(icon.tempaddpackage, first);
    EXPECT_EQ(rig.world.Asked().size(), 1u);
}

// A failed first download hides the icon; a body that is not a picture is a failure too and is never
// cached, so when the server sends the picture later the icon shows it.
TEST(MiniADdIcon_script, FailedFirstDownloadHidesTheIconAndLeavesNoCacheBehind) {
    // The first round answers 404. The second answers successfully with an HTML body, which has to
    // be recognised by its content.
    for (const bool notFound : {true, false}) {
        SCOPED_TRACE(notFound ? "404" : "not a picture");
        IconRig rig;
        rig.serveIcons = !notFound;
        rig.picturesOk = false;
        MiniADdIcon_script& icon = rig.Place({rig.Icon("com.game.a")});
        rig.world.Frames(3);
        EXPECT_TRUE(rig.world.Logged("this run"));
        EXPECT_FALSE(icon.GetGameObject().IsActiveSelf());
        EXPECT_FALSE(rig.Cached("com.game.a"));

        rig.serveIcons = true;
        rig.picturesOk = true;
        icon.GetGameObject().Activate(); // as the icon's parent does every 6.5 s
        rig.world.Frames(3);
        EXPECT_TRUE(icon.GetGameObject().IsActiveSelf());
        EXPECT_TRUE(icon.GetGameObject().Get<Image>()->IsEnabled());
        EXPECT_TRUE(rig.Cached("com.game.a"));
    }
}

// Package names come from remote URLs: only plain file names name cache files, in the icon and in
// the prefetch; any other icon is still shown, just not cached.
TEST(MiniADdIcon_script, OnlyPlainPackageNamesBecomeCacheFiles) {
    // The segment is written into the URL as it stands, percent codes included; cached tells
    // whether a file may appear in the user folder.
    struct Case {
        std::string segment;
        bool cached;
    };
    // The first name has letters, a digit, dots, an underscore and a hyphen and is accepted. The
    // second decodes to a path that climbs two folders, the third to a name with a space, and
    // neither may become a file name.
    const Case cases[] = {{"com.maker.game_2-b", true}, {"..%2F..%2Fprefs", false}, {"com.maker%20game", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        IconRig rig;
        MiniADdIcon_script& icon = rig.Place({rig.Icon(c.segment)});
        rig.world.Frames(3);
        EXPECT_TRUE(icon.GetGameObject().Get<Image>()->IsEnabled());
        auto& prefetch = rig.world.engine.CreateObject("LoadAdIcon").Add<LoadAdIcon>();
        prefetch.loadAddsicon();
        rig.world.Frames(3);
        std::size_t files = 0;
        // The walk covers subfolders too, so a file written under an unexpected name there would
        // also be counted.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(rig.world.user.Path()))
            files += entry.is_regular_file();
        EXPECT_EQ(files, c.cached ? 1u : 0u);
        // The prefetch moves past its only entry even when the icon could not be cached; an
        // unsuitable name does not stop it.
        EXPECT_EQ(prefetch.iterateicon, 1);
    }
}

// iterateicon is the position in the list: entry 0 is skipped as cached, entry 1 is fetched, entry
// 2 fails and ends the run with the index still at 2. Entry 3 is therefore never requested.
TEST(LoadAdIcon, FetchesTheListInOrderSkipsCachedIconsAndStopsAtTheFirstFailure) {
    IconRig rig;
    rig.world.server.Routes().Get("/gone/com.game.gone.png", [&](const httplib::Request& req, httplib::Response& res) {
        rig.world.Record(req.path);
        res.status = 404;
    });
    // Put in place before the prefetch runs, so that the first entry counts as cached and its path
    // is absent from the server's record.
    rig.world.files->WriteText((rig.world.user / "com.game.cached.png").string(), pv::test::TinyPng());
    QuillanAds::arlist = {rig.Icon("com.game.cached"), rig.Icon("com.game.first"),
                          rig.world.server.Url("/gone/com.game.gone.png"), rig.Icon("com.game.never")};
    GameObject& holder = rig.world.engine.CreateObject("LoadAdIcon");
    auto& prefetch = holder.Add<LoadAdIcon>();
    prefetch.loadAddsicon();
    rig.world.Frames(8);
    EXPECT_TRUE(rig.world.Logged("LoadAdIcon   iterateicon    0tempaddpackage   com.game.cached"));
    EXPECT_EQ(rig.world.Asked(), (Lines{"/icons/com.game.first.png", "/gone/com.game.gone.png"}));
    EXPECT_TRUE(rig.Cached("com.game.first"));
    EXPECT_FALSE(rig.Cached("com.game.never"));
    EXPECT_TRUE(rig.world.Logged("Internet not connected-- couldnot find icon"));
    EXPECT_EQ(prefetch.iterateicon, 2);
}

/// A scene's facade over the embedded ad service on a dashboard that fills nothing.
void AddFacade(AdsWorld& world, bool hideAds) {
    AdPlacements dashboard;
    dashboard.hideAds = hideAds;
    // The world's engine owns the service, which is then exposed under its interface type, the
    // type the facade asks for.
    auto& ads = world.engine.AddService(std::make_unique<EmbeddedAdMediationService>(world.engine, dashboard));
    world.engine.ExposeService<AdMediationService>(ads);
    // Cleared first, because a facade that finds another one registered removes its own object.
    HalvardAds::_instance = {};
    world.engine.CreateObject("HalvardAds").Add<HalvardAds>();
}

// The child is on for 6 s and off for 0.5 s, so it changes at 6.0, 6.5, 12.5 and 13.0 s. The next
// change would come at 19 s, outside the run.
TEST(SwapIcon, SwitchesItsFirstChildOffAndOnWhileAFacadeExists) {
    AdsWorld world;
    AddFacade(world, /*hideAds=*/false);
    GameObject& parent = world.engine.CreateObject("IconParent");
    GameObject& icon = world.engine.CreateObject("Icon", &parent.GetTransform());
    parent.Add<SwapIcon>();
    std::vector<std::pair<double, bool>> changes;
    bool last = true;
    // 840 frames at 60 a second make 14 s.
    for (int i = 0; i < 60 * 14; ++i) {
        world.engine.RunFrame();
        // The assignment inside the pair records the new state and remembers it for the next frame
        // in one step.
        if (icon.IsActiveSelf() != last)
            changes.push_back({world.engine.GetClock().Time(), last = icon.IsActiveSelf()});
    }
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_NEAR(changes[0].first, 6.0, 0.02);
    EXPECT_FALSE(changes[0].second);
    EXPECT_NEAR(changes[1].first, 6.5, 0.02);
    EXPECT_NEAR(changes[2].first, 12.5, 0.02);
    EXPECT_NEAR(changes[3].first, 13.0, 0.02);

    // The static reference would otherwise stay behind after this test's engine is gone.
    HalvardAds::_instance = {};
}

TEST(SwapIcon, TakesItselfOffTheScreenWhenTheServiceHidesAds) {
    AdsWorld world;
    AddFacade(world, /*hideAds=*/true);
    GameObject& parent = world.engine.CreateObject("IconParent");
    GameObject& icon = world.engine.CreateObject("Icon", &parent.GetTransform());
    // The parent is off while SwapIcon is added, so that the check for hidden ads runs inside
    // Activate, and its effect is visible before a frame has passed.
    parent.Deactivate();
    parent.Add<SwapIcon>();
    parent.Activate();
    EXPECT_FALSE(parent.IsActiveSelf());
    world.engine.RunFrame();
    // Only the parent is switched off. The child keeps its own active state, which shows that the
    // blinking did not touch it.
    EXPECT_TRUE(icon.IsActiveSelf());
    HalvardAds::_instance = {};
}

} // namespace
