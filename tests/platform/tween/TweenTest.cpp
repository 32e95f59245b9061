/*
 * Runs tweens on an engine with fixed quarter-second frames and checks the values they leave on
 * images, rects and transforms. A test starts a tween through the manager, sets ease, loops, owner
 * or callbacks on the returned handle, and lets RunFrame move it. The image starts with a fill of
 * 1, and most tests tween it to 0. Linear ease keeps expected values easy to derive: a one-second
 * tween loses 0.25 a frame. The curve tests at the end call Evaluate directly and need no engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Register.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace pv;

namespace {

// Quarter-second frames land exactly on the loop boundaries used below.
class TweenTest : public ::testing::Test {
protected:
    // 0.25 has an exact binary form, so frame times add up without rounding and lists of floats
    // can be compared for equality.
    TweenTest() : engine(EngineOptions{.frameTime = 0.25}) { InstallTweenServices(engine); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    // Dereferences the lookup unchecked, which relies on the constructor having installed the
    // tween services.
    TweenManager& Tweens() { return *engine.Service<TweenManager>(); }

    // Declared first because the object and its image are created from it during member
    // initialisation.
    Engine engine;
    GameObject& object = engine.CreateObject("Circle");
    Image& image = object.Add<Image>();
};

TEST_F(TweenTest, FillTweenMovesLinearlyAndCompletesOnce) {
    int completions = 0;
    auto tween = Tweens().ToFillAmount(image, 0, 1);
    tween->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    std::vector<float> seen;
    // One frame more than the tween needs: the value must stay at 0 and the completion callback
    // must not run again.
    for (int i = 0; i < 5; ++i) {
        engine.RunFrame();
        seen.push_back(image.FillAmount());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.5f, 0.25f, 0, 0}));
    EXPECT_EQ(completions, 1);
    // The handle can still be asked after the manager has stopped counting the tween as alive.
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_EQ(Tweens().AliveCount(), 0u);
}

TEST_F(TweenTest, EndlessYoyoRunsBackFromWhereEachLoopEndedAndCallsEachStep) {
    int steps = 0;
    Tweens().ToFillAmount(image, 0, 1)->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] {
        ++steps;
    });
    // Each row: fill amount after each quarter second of one loop.
    const std::vector<std::vector<float>> loops = {
        {0.75f, 0.5f, 0.25f, 0}, {0.25f, 0.5f, 0.75f, 1}, {0.75f, 0.5f, 0.25f, 0}, {0.25f, 0.5f, 0.75f, 1}};
    for (std::size_t loop = 0; loop < loops.size(); ++loop) {
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            engine.RunFrame();
            seen.push_back(image.FillAmount());
        }
        EXPECT_EQ(seen, loops[loop]) << "loop " << loop;
        // The step callback runs in the very frame that ends a loop, once per loop.
        EXPECT_EQ(steps, static_cast<int>(loop + 1));
    }
}

TEST_F(TweenTest, RestartLoopsJumpBackToTheStartAndFiniteLoopsEnd) {
    int steps = 0;
    int completions = 0;
    auto tween = Tweens().ToFillAmount(image, 0, 0.5f);
    tween->SetEase(Ease::Linear).SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completions;
    });
    engine.RunFrame();
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
    engine.RunFrame();
    EXPECT_EQ(steps, 1);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1); // loop 1 ended: loop 2 starts from the start again
    engine.RunFrame();
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
    // Three loops of two frames need 6 frames. With 3 already run, these 5 make 8, so the 2 extra
    // must add neither a step nor a completion, and the value rests at the end instead of jumping
    // back to the start.
    Frames(5);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0);
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItEnds) {
    Tweens().ToFillAmount(image, 0, 1)->SetDelay(0.5f).SetEase(Ease::Linear);
    engine.RunFrame();
    image.SetFillAmount(0.8f); // changed during the delay: the tween starts from here
    engine.RunFrame();
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.8f);
    engine.RunFrame();
    // The start value is read when the delay ends: a quarter of the way from 0.8 to 0 is 0.6. Had
    // it been read when the tween was created, the result would be 0.75.
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.6f);
}

TEST_F(TweenTest, PauseHoldsTimeAndPlayGoesOn) {
    auto tween = Tweens().ToFillAmount(image, 0, 1);
    tween->SetEase(Ease::Linear);
    engine.RunFrame();
    tween->Pause();
    Frames(3);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.75f);
    tween->Play();
    engine.RunFrame();
    // One frame after 0.75 gives 0.5, so the three paused frames were not caught up.
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweens) {
    Tweens().ToFillAmount(image, 0, 1)->SetEase(Ease::Linear);
    engine.GetClock().SetTimeScale(0);
    Frames(3);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1);
    engine.GetClock().SetTimeScale(2);
    engine.RunFrame();
    // At scale 2 a frame counts as half a second, which takes the fill from 1 to 0.5 in one step.
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
}

TEST_F(TweenTest, TweenEndsWithItsTargetsObject) {
    int steps = 0;
    auto tween = Tweens().ToFillAmount(image, 0, 0.25f);
    tween->SetLoops(-1).OnStepComplete([&] { ++steps; });
    engine.RunFrame();
    EXPECT_EQ(steps, 1);
    // No owner was set, so the tween has to end because the image it writes to is going away.
    engine.Destroy(object);
    Frames(3);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(tween->IsKilled());
    EXPECT_EQ(Tweens().AliveCount(), 0u);
}

TEST_F(TweenTest, TweenEndsWithTheObjectThatStartedItEvenWhenPaused) {
    GameObject& menu = engine.CreateObject("Menu");
    auto running = Tweens().ToFillAmount(image, 0, 1);
    running->SetOwner(menu);
    auto paused = Tweens().ToColor(image, Color{1, 0, 0, 1}, 1);
    // A paused tween does not advance, so noticing that its owner is gone must not depend on its
    // moving.
    paused->SetOwner(menu).Pause();
    engine.RunFrame();
    const float fill = image.FillAmount();
    engine.Destroy(menu);
    Frames(2);
    EXPECT_TRUE(running->IsKilled());
    EXPECT_TRUE(paused->IsKilled());
    // The image outlives the menu, so an unchanged fill shows that the tween stopped writing.
    EXPECT_FLOAT_EQ(image.FillAmount(), fill);
}

TEST_F(TweenTest, KillStopsWithoutCallbacksAndKillTweensOfFindsOwnedOnes) {
    int calls = 0;
    auto tween = Tweens().ToFillAmount(image, 0, 0.25f);
    tween->OnStepComplete([&] { ++calls; }).OnComplete([&] { ++calls; });
    tween->Kill();
    engine.RunFrame();
    EXPECT_EQ(calls, 0);
    // Killing leaves the value where it was, without a jump to the end value 0.
    EXPECT_FLOAT_EQ(image.FillAmount(), 1);

    GameObject& menu = engine.CreateObject("Menu");
    Tweens().ToFillAmount(image, 0, 1)->SetOwner(menu);
    Tweens().ToFillAmount(image, 0, 1);
    // Both tweens write to the same image, but only one belongs to the menu. The next call finds
    // the other through its target and does not count the killed one again.
    EXPECT_EQ(Tweens().KillTweensOf(menu), 1);
    EXPECT_EQ(Tweens().KillTweensOf(object), 1);
}

TEST_F(TweenTest, StepCallbackCanStartAnotherTweenOnTheSameImage) {
    // The loading circle: each pass flips the fill direction and starts a colour tween.
    int colourTweens = 0;
    Tweens().ToFillAmount(image, 0, 0.5f)->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] {
        image.SetFillClockwise(!image.FillClockwise());
        // Starts a tween while the manager is in the middle of updating another, so adding to its
        // list must not disturb the running pass.
        Tweens().ToColor(image, Color{0, 0, 1, 1}, 0.5f)->SetEase(Ease::Linear);
        ++colourTweens;
    });
    Frames(2);
    EXPECT_EQ(colourTweens, 1);
    EXPECT_FALSE(image.FillClockwise());
    EXPECT_EQ(image.GetColor(), (Color{1, 1, 1, 1})); // the new tween moves from the next frame
    engine.RunFrame();
    // Red goes from 1 to 0 in half a second, so one quarter-second frame brings it to 0.5.
    EXPECT_FLOAT_EQ(image.GetColor().r, 0.5f);
    Frames(1);
    // The fourth frame ends the second pass, which flips the direction back to clockwise.
    EXPECT_EQ(colourTweens, 2);
    EXPECT_TRUE(image.FillClockwise());
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    int steps = 0;
    // A loop lasts exactly one frame, so the callback throws in both frames. Two steps show that
    // the first throw ended neither the tween nor the frame loop.
    Tweens().ToFillAmount(image, 0, 0.25f)->SetLoops(-1).OnStepComplete([&] {
        ++steps;
        throw std::runtime_error("bad step");
    });
    Frames(2);
    EXPECT_EQ(steps, 2);
    bool logged = false;
    for (const auto& line : engine.GetLog().Lines()) logged |= line.text.find("bad step") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(TweenTest, AnchoredPositionAndScaleTweensUseTheirEase) {
    auto& rect = object.Add<RectTransform>();
    rect.SetAnchoredPosition({-400, 0});
    Tweens().ToAnchoredPosition(rect, {0, 0}, 1)->SetEase(Ease::OutBounce);
    Tweens().ToScale(object.GetTransform(), {1.2f, 1.2f, 0}, 1); // the default ease
    // Two frames are half the duration. OutBounce gives 0.765625 there, leaving x at -93.75; the
    // default ease gives 0.75, so the x scale is 1.15 and the z scale 0.25.
    Frames(2);
    EXPECT_NEAR(rect.AnchoredPosition().x, -400 * (1 - 0.765625f), 1e-3);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 1 + 0.2f * 0.75f, 1e-5);
    EXPECT_NEAR(object.GetTransform().LocalScale().z, 1 - 0.75f, 1e-5);
}

TEST(Ease, OutBounceMatchesTheStandardCurve) {
    struct Case {
        float t, expected;
    };
    // 7.5625 t^2 on the first arc, then arcs offset by 0.75, 0.9375 and 0.984375.
    const Case cases[] = {{0, 0},        {0.2f, 0.3025f},   {1 / 2.75f, 1}, {0.5f, 0.765625f},
                          {0.8f, 0.94f}, {0.9f, 0.988125f}, {1, 1}};
    // At 0.2 the first arc gives 7.5625 * 0.04 = 0.3025. At 0.5 the second arc applies, centred on
    // 1.5 / 2.75: 7.5625 * 0.045455^2 + 0.75 = 0.765625.
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(Ease::OutBounce, c.t), c.expected, 1e-5) << "t=" << c.t;
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndDefaultIsOutQuad) {
    // The ends matter for each curve: a value other than 0 or 1 there would make a tween start or
    // finish away from its set values.
    for (Ease e :
         {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
          Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6);
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    // The first half of the curve is 2 t^2, so 0.25 gives 0.125.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
}

} // namespace
