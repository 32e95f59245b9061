/*
 * Runs the small menu components in a FrontendWorld and compares what they leave behind with exact
 * times, positions and states. Doom_Tweener gets a fixture, because its entrance is judged by when
 * its sounds play and where its buttons stand at chosen moments; the other helpers are tested one
 * by one. Where a component reads its fields as it starts, its object is made inactive, filled in
 * and then activated. Time passes only through RunFrame and RunSeconds, so the numbers of seconds
 * in a test add up along its length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ads/HalvardAds.h"
#include "frontend/Doom_Tweener.h"
#include "frontend/IconEnabledisable.h"
#include "frontend/LoadingDestroy.h"
#include "frontend/MoreGames.h"
#include "frontend/MouseLock.h"
#include "frontend/MovementCamera.h"
#include "frontend/RateUS.h"
#include "frontend/Start1.h"
#include "platform/engine/net/UrlOpener.h"
#include "platform/engine/object/Transform.h"
#include "platform/services/EmbeddedAdMediationService.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/frontend/FrontendWorld.h"

namespace {

// Holds a tweener on an inactive object with a distinct clip on each of its three sources, so a
// recorded sound can be told by its clip name. Tests set the targets first and then call Start(),
// since the entrance is timed from there.
class Doom_TweenerTest : public ::testing::Test {
protected:
    Doom_TweenerTest() {
        tweener = &world.Object("Menu", false).Add<Doom_Tweener>();
        tweener->source = Source("Tick", tick.get());
        tweener->source1 = Source("Bounce", bounce.get());
        tweener->source2 = Source("Whoosh", whoosh.get());
    }
    pv::AudioSource& Source(const std::string& name, pv::AudioClip* clip) {
        pv::AudioSource& source = world.Object(name).Add<pv::AudioSource>();
        source.clip = clip;
        return source;
    }
    pv::RectTransform& Button(const std::string& name) {
        pv::GameObject& button = world.Object(name);
        auto& rect = button.Add<pv::RectTransform>();
        // 300 to the left of its resting place; a button that has slid in stands at x 0, and one
        // still at -300 has not moved yet.
        rect.SetAnchoredPosition({-300, 0});
        return rect;
    }
    void Start() {
        tweener->GetGameObject().Activate();
        world.engine.RunFrame();
    }
    /// Seconds since the start at which each clip was heard, rounded to a tenth.
    std::vector<std::pair<std::string, double>> Heard() const {
        std::vector<std::pair<std::string, double>> out;
        // Keeps plays alone and measures them from startedAt, so a sound at 1.0167 s on the
        // world's clock is listed as 1. Rounding to a tenth also lets the times be compared with
        // == against literals such as 2.5.
        for (const pv::AudioEvent& e : world.audio.Events())
            if (e.kind == pv::AudioEvent::Kind::Play)
                out.emplace_back(e.clip, std::round((e.time - startedAt) * 10) / 10);
        return out;
    }
    FrontendWorld world;
    std::unique_ptr<pv::AudioClip> tick = pv::AudioClip::Make("tick", 0.1f);
    std::unique_ptr<pv::AudioClip> bounce = pv::AudioClip::Make("bounce", 0.1f);
    std::unique_ptr<pv::AudioClip> whoosh = pv::AudioClip::Make("whoosh", 0.1f);
    Doom_Tweener* tweener = nullptr;
    double startedAt = 1.0 / 60; // the start runs in the first frame
};

TEST_F(Doom_TweenerTest, EntranceSlidesTheButtonsInOnTheirSoundsEvenWithOneMissing) {
    tweener->OnMainMenu = true;
    pv::RectTransform& play = Button("Play");
    pv::RectTransform& more = Button("MoreApp");
    pv::RectTransform& select = Button("SelectPlayer");
    tweener->Play = play.GetGameObject();
    tweener->MoreApp = more.GetGameObject();
    tweener->SelectPlayer = select.GetGameObject();
    pv::GameObject& name = world.Object("Name");
    name.GetTransform().SetLocalScale({0, 0, 1});
    tweener->Name = name;
    Start();
    // At about 3 s the first button has arrived while the next has yet to move; a second later
    // SelectPlayer is in and Play still waits.
    world.RunSeconds(3.05);
    EXPECT_EQ(more.AnchoredPosition(), pv::Vec2(0, 0));
    EXPECT_EQ(select.AnchoredPosition(), pv::Vec2(-300, 0));
    // The scale tween ends at z 0, so z falls from 1 to 0 while x and y grow from 0 to 1.
    EXPECT_EQ(name.GetTransform().LocalScale(), pv::Vec3(1, 1, 0));
    world.RunSeconds(1);
    EXPECT_EQ(select.AnchoredPosition(), pv::Vec2(0, 0));
    EXPECT_EQ(play.AnchoredPosition(), pv::Vec2(-300, 0));
    world.RunSeconds(3);
    EXPECT_EQ(play.AnchoredPosition(), pv::Vec2(0, 0));
    using Heard = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ(
        this->Heard(),
        (Heard{{"tick", 1}, {"tick", 2}, {"tick", 2.5}, {"tick", 3}, {"tick", 3.5}, {"bounce", 5}, {"whoosh", 5.5}}));
    // After its bounce the play button pulses without end.
    world.RunSeconds(0.25);
    // About 7.3 s after the start, well past the bounce at 5 s.
    EXPECT_GT(play.GetTransform().LocalScale().x, 1.05f);
    world.RunSeconds(10);
    // Where in its pulse the button is after ten more seconds is left open, so just the lower end
    // of the scale is checked.
    EXPECT_GE(play.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(Doom_TweenerTest, CircleOnStartWithoutItsImageStillRunsTheRest) {
    tweener->circleOnStart = true;
    tweener->OnMainMenu = true;
    Start();
    world.RunSeconds(6);
    // The same seven sounds as in the full entrance, though neither the circle image nor a single
    // button is assigned: missing targets must not break the chain. The last sound comes at 5.5 s,
    // inside the 6 s run.
    EXPECT_EQ(Heard().size(), 7u);
}

TEST_F(Doom_TweenerTest, TheLoadingCircleEmptiesAndFillsTurningRoundAndChangingColourEachPass) {
    pv::Image& circle = world.Object("Circle").Add<pv::Image>();
    tweener->ImageCircle = circle;
    tweener->circleOnStart = true;
    Start();
    world.RunSeconds(0.75);
    // One pass takes 1.5 s, so 0.75 s is half way through the first.
    EXPECT_NEAR(circle.FillAmount(), 0.5f, 0.02f);
    // Read here rather than assumed, since the checks below concern the change from pass to pass:
    // at 1.55 s the second pass has turned it round, at 3.05 s the third has turned it back.
    const bool clockwise = circle.FillClockwise();
    world.RunSeconds(0.8);
    EXPECT_NE(circle.FillClockwise(), clockwise);
    world.RunSeconds(1.5);
    EXPECT_EQ(circle.FillClockwise(), clockwise);
    // The third pass is 0.05 s old and has emptied about 0.03 of the circle, hence the wider
    // tolerance.
    EXPECT_NEAR(circle.FillAmount(), 1.0f, 0.05f);
    EXPECT_NE(circle.GetColor(), (pv::Color{1, 1, 1, 1}));
    EXPECT_EQ(circle.GetColor().a, 1);
}

TEST(MenuHelpersTest, MovementCameraCirclesItsPointAtTwentyDegreesPerSecondTimesItsSpeed) {
    FrontendWorld world;
    pv::GameObject& centre = world.Object("Centre");
    centre.GetTransform().SetPosition({0, 0, 0});
    pv::GameObject& camera = world.Object("Camera", false);
    camera.GetTransform().SetPosition({10, 2, 0});
    MovementCamera& mover = camera.Add<MovementCamera>();
    mover.target = centre;
    // 20 degrees per second times 0.5 is 10, so 9 s make a quarter turn.
    mover.speedMove = 0.5f;
    camera.Activate();
    world.engine.RunFrame();                       // the start takes the point; the first step turns 1/60 s
    centre.GetTransform().SetPosition({50, 0, 0}); // taken once: moving the target later changes nothing
    world.RunSeconds(9 - 1.0 / 60);
    const pv::Vec3 p = camera.GetTransform().Position();
    // z is negated because the camera turns from +x towards -z: after 90 degrees it stands near
    // (0, 2, -10), and atan2(10, 0) gives 90.
    const float degrees = glm::degrees(std::atan2(-p.z, p.x));
    EXPECT_NEAR(degrees, 90, 0.5f);
    EXPECT_NEAR(p.y, 2, 1e-4);
    // With the time scale at 0 the camera must stand still, so its step has to use scaled time.
    world.engine.GetClock().SetTimeScale(0);
    world.RunSeconds(2);
    EXPECT_NEAR(glm::distance(camera.GetTransform().Position(), p), 0, 1e-4);
}

TEST(MenuHelpersTest, IconsHideWhileTheObjectIsShownAndAllComeBackWhenItGoes) {
    FrontendWorld world;
    IconEnabledisable& hider = world.Object("Popup", false).Add<IconEnabledisable>();
    pv::GameObject& a = world.Object("A");
    pv::GameObject& b = world.Object("B", false); // hidden for another reason
    hider.icon = {a, b};
    hider.GetGameObject().Activate();
    EXPECT_FALSE(a.IsActiveSelf());
    hider.GetGameObject().Deactivate();
    EXPECT_TRUE(a.IsActiveSelf());
    // B was hidden before the popup opened and is shown all the same: the earlier state of an icon
    // is not remembered.
    EXPECT_TRUE(b.IsActiveSelf());
}

TEST(MenuHelpersTest, SmallSceneHelpers) {
    FrontendWorld world;
    // The loading overlay's native ad goes with it.
    pv::GameObject& overlay = world.Object("Overlay");
    pv::GameObject& native = world.Object("Native");
    overlay.Add<LoadingDestroy>().nativads = native;
    world.engine.Destroy(overlay);
    // The destruction is carried out during this frame; the ad is hidden as a result of it.
    world.engine.RunFrame();
    EXPECT_FALSE(native.IsActiveSelf());

    // The cursor stays hidden.
    world.Object("Lock").Add<MouseLock>();
    world.engine.RunFrame();
    // Shown again after the component has started, so hiding the cursor once at the start would
    // not be enough to pass.
    world.application.SetCursorVisible(true);
    world.engine.RunFrame();
    EXPECT_FALSE(world.application.IsCursorVisible());

    // One copy of the environment where the placer stands.
    pv::GameObject& environment = world.engine.CreateTemplate("Town");
    pv::GameObject& placer = world.Object("Placer", false);
    placer.GetTransform().SetPosition({3, 0, 7});
    placer.Add<Start1>().Envirement = environment;
    placer.Activate();
    // No frame has run since the activation, so the copy must be made during it. It is found under
    // the template's own name, which is why the pointers are compared below.
    pv::GameObject* copy = world.engine.Find("Town");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &environment);
    EXPECT_EQ(copy->GetTransform().Position(), pv::Vec3(3, 0, 7));
}

TEST(MenuHelpersTest, RateAndMoreGamesButtonsOpenTheStoreThroughTheFacadeFoundAtStart) {
    FrontendWorld world;
    auto& ads =
        world.engine.AddService(std::make_unique<pv::EmbeddedAdMediationService>(world.engine, pv::AdPlacements{}));
    world.engine.ExposeService<pv::AdMediationService>(ads);
    auto& urls =
        world.engine.AddService(std::make_unique<pv::UrlOpener>(world.engine.GetClock(), world.engine.GetLog(), false));
    world.engine.CreateObject("HalvardAds").Add<HalvardAds>();
    pv::GameObject& rate = world.Object("Rate");
    rate.Add<pv::Button>();
    rate.Add<RateUS>();
    pv::GameObject& more = world.Object("More");
    more.Add<pv::Button>();
    more.Add<MoreGames>();
    // The buttons' components look up the facade as they start, so this frame must come after
    // HalvardAds exists and before the clicks.
    world.engine.RunFrame();
    ASSERT_TRUE(rate.Get<pv::Button>()->Click());
    ASSERT_TRUE(more.Get<pv::Button>()->Click());
    // Stops the test here if a request is missing, because the next lines index the list.
    ASSERT_EQ(urls.Requests().size(), 2u);
    EXPECT_EQ(urls.Requests()[0].url, pv::AdPlacements{}.rateUsLink);
    EXPECT_EQ(urls.Requests()[1].url, pv::AdPlacements{}.moreAppsLink);
    // The field was not set by the test; the component took the button from its own object.
    EXPECT_EQ(rate.Get<RateUS>()->RateUSButton.Get(), rate.Get<pv::Button>());
}

} // namespace
