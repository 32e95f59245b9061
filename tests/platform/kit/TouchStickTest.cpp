#include <gtest/gtest.h>

#include "platform/engine/input/Input.h"
#include "platform/kit/TouchFireButton.h"
#include "platform/kit/TouchStick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/kit/KitTestWorld.h"

using namespace pv;

namespace {

using Phase = Input::TouchPhase;

TEST(TouchStick, DeflectionIsTheOffsetOverHalfTheSizeClippedToOne) {
    const UiRect stick{{60, 60}, {300, 300}}; // centre 180,180, reach 120
    struct Case {
        Vec2 point;
        Vec2 expected;
    };
    const Case cases[] = {
        {{180, 180}, {0, 0}},                     // the centre
        {{190, 180}, {0, 0}},                     // inside the dead zone (12 px)
        {{240, 180}, {0.5f, 0}},                  // halfway right
        {{180, 60}, {0, -1}},                     // the bottom edge: full back
        {{180, 700}, {0, 1}},                     // far past the top: clipped
        {{300, 300}, {0.70710677f, 0.70710677f}}, // a corner is clipped to length 1
    };
    for (const Case& c : cases) {
        const Vec2 got = TouchStick::Deflection(stick, c.point, 0.1f);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5) << c.point.x << "," << c.point.y;
    }
    // A stick without size divides by nothing: any offset is a full deflection.
    EXPECT_NEAR(glm::length(TouchStick::Deflection(UiRect{}, {5, 5}, 0.1f)), 1, 1e-5);
}

// A canvas over the screen with the stick at the bottom left and the fire button at the bottom
// right, and a player reading the input.
struct TouchWorld : KitTestWorld {
    Input& input = *engine.Service<Input>();
    GameObject& canvas = engine.CreateObject("canvas");
    PlayerController& controller;
    TouchStick& stick;
    TouchFireButton& fire;

    TouchWorld()
        : controller(*Player({0, 0, 0}).Get<PlayerController>()),
          stick(Control(Vec2(0, 0), Vec2(180, 180), 240).Add<TouchStick>()),
          fire(Control(Vec2(1, 0), Vec2(-160, 160), 180).Add<TouchFireButton>()) {
        canvas.Add<Canvas>();
        controller.useInput = true;
    }

    GameObject& Control(Vec2 anchor, Vec2 position, float size) {
        GameObject& go = engine.CreateObject("control", &canvas.GetTransform());
        auto& rect = go.Add<RectTransform>();
        rect.SetAnchorMin(anchor);
        rect.SetAnchorMax(anchor);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta({size, size});
        return go;
    }
};

TEST(TouchStick, AFingerHeldOnTheStickMovesAndOneOnTheButtonFiresAtOnce) {
    TouchWorld world;
    world.input.FeedTouch(1, {180, 300}, Phase::Down);
    world.input.Hold(KeyCode::D, 10);
    world.Frames(1);
    EXPECT_EQ(world.controller.moveInput, Vec2(1, 1)); // the stick adds to the keys
    EXPECT_FALSE(world.controller.fireHeld);           // the first finger is the pointer, but on the stick
    world.input.FeedTouch(2, {1120, 160}, Phase::Down);
    world.input.FeedTouch(1, {120, 180}, Phase::Move); // slid left, still held
    world.Frames(1);
    EXPECT_EQ(world.controller.moveInput, Vec2(0.5f, 0));
    EXPECT_TRUE(world.controller.fireHeld);
    // Slid off the stick the finger still holds it; lifted, the stick lets go.
    world.input.FeedTouch(1, {640, 600}, Phase::Move);
    world.Frames(1);
    EXPECT_TRUE(world.stick.Holds(1));
    world.input.FeedTouch(1, {640, 600}, Phase::Up);
    world.input.FeedTouch(2, {1120, 160}, Phase::Up);
    world.Frames(1);
    EXPECT_EQ(world.controller.moveInput, Vec2(1, 0));
    EXPECT_FALSE(world.controller.fireHeld);
}

TEST(TouchStick, ADragElsewhereAimsAndIsNeverTakenOverNorDoesAHiddenStickHold) {
    TouchWorld world;
    world.input.FeedTouch(7, {640, 400}, Phase::Down);
    world.Frames(1);
    world.input.FeedTouch(7, {200, 200}, Phase::Move); // dragged over the stick
    world.Frames(1);
    EXPECT_EQ(world.controller.moveInput, Vec2(0, 0));
    EXPECT_FALSE(world.controller.fireHeld);
    EXPECT_NEAR(world.controller.aimYaw, -440 * world.controller.aimSensitivity, 1e-3); // 440 px left
    world.input.FeedTouch(7, {200, 200}, Phase::Up);
    world.canvas.Get<Canvas>()->SetEnabled(false); // the manager hides the mobile controls
    world.input.FeedTouch(8, {180, 300}, Phase::Down);
    world.Frames(1);
    EXPECT_FALSE(world.stick.Holds(8));
    EXPECT_EQ(world.controller.moveInput, Vec2(0, 0));
}

TEST(InputTouches, FingersByIdWithTheFirstAsThePrimaryPointer) {
    KitTestWorld world;
    Input& input = *world.engine.Service<Input>();
    input.FeedTouch(4, {10, 20}, Phase::Down);
    input.FeedTouch(9, {500, 20}, Phase::Down);
    input.FeedTouch(9, {500, 20}, Phase::Up); // a tap between two frames
    world.Frames(1);
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_TRUE(input.FindTouch(4)->down && input.FindTouch(4)->primary);
    EXPECT_TRUE(input.FindTouch(9)->down && !input.FindTouch(9)->primary);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::PointerPrimary));
    EXPECT_EQ(input.PointerPosition(), Vec2(10, 20));
    input.FeedTouch(4, {30, 25}, Phase::Move);
    world.Frames(1);
    EXPECT_TRUE(input.FindTouch(9)->up); // the tap's up is seen in the next frame
    EXPECT_EQ(input.FindTouch(4)->delta, Vec2(20, 5));
    EXPECT_EQ(input.PointerDelta(), Vec2(20, 5));
    input.FeedTouch(4, {30, 25}, Phase::Up);
    input.FeedTouch(5, {1, 1}, Phase::Move); // never down: ignored
    world.Frames(1);
    EXPECT_EQ(input.FindTouch(9), nullptr);
    EXPECT_TRUE(input.FindTouch(4)->up);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::PointerPrimary));
    world.Frames(1);
    EXPECT_TRUE(input.Touches().empty());
}

} // namespace
