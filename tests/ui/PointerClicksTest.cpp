/*
 * Checks how pointer input turns into button clicks, by feeding positions and press states to the
 * input service and running engine frames. The fixture lays out two buttons and a backdrop, whose
 * listeners count clicks for the tests to compare. Input set before a frame is handled when that
 * frame runs, so the order of pointer calls and frames is what each test varies.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Register.h"

using namespace pv;

namespace {

// A canvas with two buttons side by side and a backdrop image between them, driven by the
// engine's input as the window (or a replayed session) feeds it.
class PointerClicksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests keep this pointer to feed input by hand; the engine holds the service itself.
        input = &engine.AddService(std::make_unique<Input>(engine.GetClock()));
        RegisterUiClasses(engine.Classes());
        InstallUiServices(engine);
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.Add<Canvas>();
        left = &MakeButton(canvas, "Left", {300, 360});
        right = &MakeButton(canvas, "Right", {900, 360});
        GameObject& backdrop = MakeRect(canvas, "Backdrop", {600, 360});
        backdrop.Add<Image>();
        left->AddListener([this] { ++leftClicks; });
        right->AddListener([this] { ++rightClicks; });
    }
    GameObject& MakeRect(GameObject& parent, const char* name, Vec2 centre) {
        GameObject& go = engine.CreateObject(name, &parent.GetTransform());
        auto& rect = go.Add<RectTransform>();
        // Both anchors sit in the parent's bottom-left corner, so the position reads as plain
        // screen coordinates and the size is absolute. The left button at (300, 360) covers x 200
        // to 400 and y 310 to 410.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetAnchoredPosition(centre);
        rect.SetSizeDelta({200, 100});
        return go;
    }
    Button& MakeButton(GameObject& parent, const char* name, Vec2 centre) { return MakeRect(parent, name, centre).Add<Button>(); }

    // Pointer at a point, pressed or released, then one frame.
    void PointerFrame(Vec2 at, std::optional<bool> down) {
        // An empty state moves the pointer without reporting a press or release, which is how a
        // drag or an idle frame is played.
        input->SetPointer(at, down);
        engine.RunFrame();
    }

    Engine engine;
    Input* input = nullptr;
    Button* left = nullptr;
    Button* right = nullptr;
    int leftClicks = 0;
    int rightClicks = 0;
};

TEST_F(PointerClicksTest, PressAndReleaseOnOneButtonClicksItOnce) {
    PointerFrame({300, 360}, true);
    EXPECT_EQ(leftClicks, 0) << "a press alone is not a click";
    // Both later points are still inside the left button, so moving while pressed must not cancel
    // the click.
    PointerFrame({310, 370}, std::nullopt);
    PointerFrame({320, 350}, false);
    EXPECT_EQ(leftClicks, 1);
    // One idle frame more shows that the click is not delivered again.
    PointerFrame({320, 350}, std::nullopt);
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);
}

TEST_F(PointerClicksTest, PressAndReleaseOnDifferentControlsClickNothing) {
    struct Case {
        Vec2 press, release;
    };
    const Case cases[] = {
        {{300, 360}, {900, 360}}, // from one button to another
        {{300, 360}, {600, 360}}, // released over the backdrop
        {{600, 360}, {300, 360}}, // pressed on the backdrop
        {{50, 50}, {300, 360}},   // pressed on nothing
    };
    // Each case ends with a release, so the next starts unpressed. The counters are read once at
    // the end, since a stray click in any case would leave them above zero.
    for (const Case& c : cases) {
        PointerFrame(c.press, true);
        PointerFrame(c.release, false);
    }
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(rightClicks, 0);
}

TEST_F(PointerClicksTest, QuickTapBetweenTwoFramesStillClicks) {
    // Both changes arrive before any frame runs, so keeping only the latest state would lose the
    // press. Two frames follow, leaving room for the release to be handled one frame after the
    // press.
    input->SetPointer({900, 360}, true);
    input->SetPointer({900, 360}, false);
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(rightClicks, 1);
}

TEST_F(PointerClicksTest, ButtonThatCannotBeClickedTakesNoClick) {
    left->SetInteractable(false);
    PointerFrame({300, 360}, true);
    PointerFrame({300, 360}, false);
    EXPECT_EQ(leftClicks, 0);
}

TEST_F(PointerClicksTest, PressReachesTheImmediateGuiOfItsFrame) {
    struct GuiButton final : Behaviour {
        // A count rather than a flag, so a second report on the release frame would show.
        int pressed = 0;
        void OnGui() override {
            if (GetEngine().Service<ImmediateGui>()->Button({0, 0, 100, 100}, "Go")) ++pressed;
        }
    };
    auto& gui = engine.CreateObject("Gui").Add<GuiButton>();
    // GUI rects run from the top-left corner: (50, 50) there is (50, 670) on the screen.
    PointerFrame({50, 670}, true);
    EXPECT_EQ(gui.pressed, 1);
    PointerFrame({50, 670}, false);
    EXPECT_EQ(gui.pressed, 1);
}

} // namespace
