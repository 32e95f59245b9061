/*
 * Checks how key, touch and pointer input becomes state that holds for one frame. Press, Hold, the
 * Feed calls and Look only leave a change waiting; the next RunFrame samples it, and GetKeyDown,
 * GetKey, GetKeyUp and the pointer getters then answer for that frame. Most key tests write those
 * answers down as one letter per frame and compare the string. The KeyCode test stands apart and
 * checks names against codes in both directions without an engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"

using namespace pv;

namespace {

class InputTest : public ::testing::Test {
protected:
    InputTest() : input(engine.AddService(std::make_unique<Input>(engine.GetClock()))) {}

    /// One letter per frame: D went down, U went up, H held, . nothing.
    std::string Trace(KeyCode key, int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame();
            // The order matters: GetKey is also true in the frame where the key goes down, so
            // testing it first would hide the D.
            out += input.GetKeyDown(key) ? 'D' : input.GetKeyUp(key) ? 'U' : input.GetKey(key) ? 'H' : '.';
        }
        return out;
    }

    // Declared before input, which is created from the engine's clock and handed to the engine as
    // a service.
    Engine engine;
    Input& input;
};

TEST_F(InputTest, PressIsDownInTheNextFrameAndUpInTheOneAfter) {
    input.Press(KeyCode::Escape);
    EXPECT_FALSE(input.GetKey(KeyCode::Escape)); // nothing changes before the next sample
    EXPECT_EQ(Trace(KeyCode::Escape, 4), "DU..");
    input.Press(KeyCode::Escape);
    engine.RunFrame();
    EXPECT_TRUE(input.BackKeyDown());
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
}

TEST_F(InputTest, HoldLastsItsSecondsOfUnscaledTime) {
    engine.GetClock().SetTimeScale(0); // a paused game still reads its keys in real time
    input.Hold(KeyCode::W, 0.5);
    // At 1/60 s a frame, 0.5 s is 30 frames: one D and 29 H. The release comes in frame 31, and
    // frame 32 shows nothing.
    EXPECT_EQ(Trace(KeyCode::W, 32), "D" + std::string(29, 'H') + "U.");
}

TEST_F(InputTest, ZeroSecondHoldIsAPress) {
    // The key is still down for one whole frame, though no time is asked for.
    input.Hold(KeyCode::Space, 0);
    EXPECT_EQ(Trace(KeyCode::Space, 3), "DU.");
}

TEST_F(InputTest, WindowTapBetweenTwoFramesIsStillSeen) {
    // Both changes arrive before a sample is taken. The release has to wait for the following
    // frame, or the tap would cancel itself out unseen.
    input.FeedKey(KeyCode::A, true);
    input.FeedKey(KeyCode::A, false);
    EXPECT_EQ(Trace(KeyCode::A, 3), "DU.");
    input.FeedKey(KeyCode::A, true);
    EXPECT_EQ(Trace(KeyCode::A, 2), "DH");
    input.FeedKey(KeyCode::A, false);
    EXPECT_EQ(Trace(KeyCode::A, 2), "U.");
}

TEST_F(InputTest, TouchIsThePrimaryPointerButtonAtTheTouchPoint) {
    input.FeedTouch({100, 200}, true);
    engine.RunFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::PointerPrimary));
    EXPECT_EQ(static_cast<int>(KeyCode::PointerPrimary), 323);
    EXPECT_EQ(input.PointerPosition(), Vec2(100, 200));
    // Moves the pointer and lets go in one call; it releases the button that the touch pressed.
    input.SetPointer({300, 40}, false);
    engine.RunFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::PointerPrimary));
    EXPECT_EQ(input.PointerPosition(), Vec2(300, 40));
}

TEST_F(InputTest, PointerMovementCountsForOneFrame) {
    // Movements within one frame add up: (3, -1) and (2, 0) give (5, -1). The next frame starts
    // again from zero.
    input.Look({3, -1});
    input.Look({2, 0});
    engine.RunFrame();
    EXPECT_EQ(input.PointerDelta(), Vec2(5, -1));
    engine.RunFrame();
    EXPECT_EQ(input.PointerDelta(), Vec2(0, 0));
}

TEST(KeyCode, NamesAndCodes) {
    struct Case {
        const char* name;
        int code;
    };
    // Case doesn't matter in a name, and one key may have several: 1 and Digit1 both give 49.
    const Case cases[] = {
        {"Escape", 27}, {"escape", 27},     {"PointerPrimary", 323}, {"Space", 32},  {"w", 119},     {"W", 119},
        {"A", 97},      {"1", 49},          {"Digit1", 49},          {";", 59},      {"Return", 13}, {"UpArrow", 273},
        {"F1", 282},    {"LeftShift", 304}, {"Keypad0", 256},        {"Delete", 127}};
    for (const Case& c : cases) {
        auto key = ParseKeyName(c.name);
        ASSERT_TRUE(key.has_value()) << c.name;
        EXPECT_EQ(static_cast<int>(*key), c.code) << c.name;
    }
    EXPECT_EQ(ParseKeyName("Hyper"), std::nullopt);
    EXPECT_EQ(ParseKeyName(""), std::nullopt);
    // None is refused in the same way as an unknown name.
    EXPECT_EQ(ParseKeyName("None"), std::nullopt);
    // Every printable ASCII character is its own code, and every named code reads back by name.
    for (int c = 33; c < 127; ++c) {
        const auto key = ParseKeyName(std::string(1, static_cast<char>(c)));
        ASSERT_TRUE(key.has_value()) << c;
        // Upper-case letters share the code of the lower-case key: A is 65, and 65 + 32 gives 97.
        const int expected = (c >= 'A' && c <= 'Z') ? c + 32 : c;
        EXPECT_EQ(static_cast<int>(*key), expected);
        EXPECT_EQ(ParseKeyName(KeyName(*key)), key) << KeyName(*key);
    }
    for (int c = 0; c < kKeyCodeLimit; ++c) {
        // Numbers that belong to no key give nothing and are passed over.
        if (auto key = KeyFromCode(c)) {
            EXPECT_EQ(ParseKeyName(KeyName(*key)), key) << c;
        }
    }
}

} // namespace
