/*
 * Feeds hand-built SDL events to WindowInput and checks what the engine's Input service reports
 * for them. The fixture's helpers each build one event and hand it over with a window size, and
 * the tests run a frame before reading the result, because input is sampled per frame. A press or
 * release shows as an edge in one frame, so the tests put the two in separate frames.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/player/WindowInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"

using namespace pv;
using namespace pv::app;

namespace {
// The window's events as SDL delivers them, handed in without a window: the input service sees
// them at the next frame's sample. The window is half the reference screen.
class WindowInputTest : public ::testing::Test {
protected:
    void Send(const SDL_Event& e) { window.Handle(e, {640, 360}); }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        Send(e);
    }
    void Motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        // The relative motion is fixed, whatever x and y are, so a test can expect the same delta
        // for any position.
        e.motion.xrel = 4;
        e.motion.yrel = 3;
        Send(e);
    }
    void Button(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Send(e);
    }
    // SDL gives finger positions as fractions of the window from its top-left corner, not as
    // pixels like the mouse.
    void Finger(Uint32 type, float x, float y, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.dx = 0.01f;
        Send(e);
    }
    void Focus(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Send(e);
    }

    // Declaration order matters here: the input service needs the engine's clock, and the window
    // adapter holds on to the service, so each member is built after the one it uses.
    Engine engine;
    Input& input = engine.AddService(std::make_unique<Input>(engine.GetClock()));
    WindowInput window{input};
};
} // namespace

TEST_F(WindowInputTest, MouseIsScaledToTheReferenceScreenAndItsMotionIsTheLook) {
    // Position and motion are treated differently: x doubles from 160 to 320, while the relative 4
    // stays 4 and 3 only changes sign.
    Motion(160, 90);
    Button(true, 160, 90);
    engine.RunFrame();
    EXPECT_EQ(input.PointerPosition(), Vec2(320, 540)) << "y flipped: 90 from the top of 360 is 540 of 720";
    EXPECT_EQ(input.PointerDelta(), Vec2(4, -3)) << "down the window is down the look";
    EXPECT_TRUE(input.GetKeyDown(KeyCode::PointerPrimary));
    Button(false, 160, 90);
    engine.RunFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::PointerPrimary));
}

TEST_F(WindowInputTest, TouchIsThePrimaryPointerOnceAndOnlyTheFirstFinger) {
    Finger(SDL_FINGERDOWN, 0.25f, 0.5f, 7);
    // SDL also makes mouse events of the touch: they must not press or move a second time.
    Button(true, 600, 10, SDL_TOUCH_MOUSEID);
    // Had these mouse copies counted, the pointer would end at (1200, 700) instead of the first
    // finger's (320, 360).
    Motion(600, 10, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 8);
    engine.RunFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::PointerPrimary));
    EXPECT_EQ(input.PointerPosition(), Vec2(320, 360));
    ASSERT_EQ(input.Touches().size(), 2u) << "every finger is a touch of its own";
    // 0.9 of 1280 is 1152, and 0.9 down from the top leaves 0.1 of 720, which is 72; the tolerance
    // absorbs the float rounding of 0.9.
    EXPECT_NEAR(input.FindTouch(8)->position.x, 1152, 1e-3);
    EXPECT_NEAR(input.FindTouch(8)->position.y, 72, 1e-3);
    EXPECT_FALSE(input.FindTouch(8)->primary);
    Finger(SDL_FINGERUP, 0.9f, 0.9f, 8);
    engine.RunFrame();
    EXPECT_TRUE(input.GetKey(KeyCode::PointerPrimary)) << "the second finger's lift is not the first's";
    // The lift carries a position of its own, and the pointer moves there: 0.5 * 1280 = 640 and (1
    // - 0.25) * 720 = 540.
    Finger(SDL_FINGERUP, 0.5f, 0.25f, 7);
    engine.RunFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::PointerPrimary));
    EXPECT_EQ(input.PointerPosition(), Vec2(640, 540));
    // With both earlier fingers lifted, a new one becomes the primary pointer, whatever its id.
    Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 3);
    engine.RunFrame();
    Focus(SDL_WINDOWEVENT_FOCUS_LOST); // a finger held while the window loses the focus lets go
    engine.RunFrame();
    EXPECT_TRUE(input.FindTouch(3)->up);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::PointerPrimary));
}

TEST_F(WindowInputTest, RepeatsAreOneDownAndLosingTheFocusLetsGo) {
    // This press gets its own frame so that its down edge is over before the repeat arrives.
    Key(SDLK_w, true);
    engine.RunFrame();
    Key(SDLK_w, true); // held down: the system repeats it
    Key(SDLK_LSHIFT, true);
    engine.RunFrame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::W));
    EXPECT_TRUE(input.GetKey(KeyCode::W));
    // No key-up events are sent for W or shift, so the releases checked below come from the focus
    // loss alone.
    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    engine.RunFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::LeftShift));
    // W was already released by the focus loss, so this late up must not report a second release.
    Key(SDLK_w, false); // the up that arrives after the focus came back
    engine.RunFrame();
    EXPECT_FALSE(input.GetKeyUp(KeyCode::W));
}

TEST(WindowKeys, ArriveAsTheGamesCodes) {
    Engine engine;
    Input& input = engine.AddService(std::make_unique<Input>(engine.GetClock()));
    WindowInput window(input);
    const std::pair<SDL_Keycode, KeyCode> keys[] = {
        {SDLK_w, KeyCode::W},          {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_UP, KeyCode::UpArrow},   {SDLK_1, KeyCode::Digit1},      {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_KP_5, KeyCode::Keypad5}, {SDLK_F3, KeyCode::F3},         {SDLK_SPACE, KeyCode::Space},
    };
    for (auto [sdl, key] : keys) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sdl;
        window.Handle(e, {1280, 720});
        engine.RunFrame();
        EXPECT_TRUE(input.GetKeyDown(key)) << KeyName(key);
        // The release and its frame clear the key before the next row. Escape needs this, as two
        // SDL keys in a row map to it and the second must show a new down edge.
        e.type = SDL_KEYUP;
        window.Handle(e, {1280, 720});
        engine.RunFrame();
    }
}
