#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/PointerClicks.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Register.h"

using namespace pv;

namespace {

/// Draws one immediate-mode button over the left half of the screen's top.
class Overlay : public Behaviour {
public:
    void OnGui() override {
        if (GetEngine().Service<ImmediateGui>()->Button({0, 0, 640, 100}, "Close")) ++presses;
    }
    int presses = 0;
};

class PointerClicksTest : public ::testing::Test {
protected:
    PointerClicksTest() : input(engine.AddService(std::make_unique<Input>(engine.GetClock()))) {
        RegisterUiClasses(engine.Classes());
        engine.Classes().Register<Overlay>("Overlay");
        InstallUiServices(engine);
        canvas = &engine.CreateObject("Canvas");
        canvas->Add<Canvas>();
    }
    /// A button of 200 x 100 whose bottom-left corner is at (x, y); counts its clicks.
    Button& AddButton(const char* name, float x, float y, int& clicks) {
        GameObject& go = engine.CreateObject(name, &canvas->GetTransform());
        auto& rect = go.Add<RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({x, y});
        rect.SetSizeDelta({200, 100});
        Button& button = go.Add<Button>();
        button.AddListener([&clicks] { ++clicks; });
        return button;
    }
    void Press(Vec2 at) {
        input.SetPointer(at, true);
        engine.RunFrame();
    }
    void Release(Vec2 at) {
        input.SetPointer(at, false);
        engine.RunFrame();
    }
    Engine engine;
    Input& input;
    GameObject* canvas = nullptr;
};

TEST_F(PointerClicksTest, PressAndReleaseOnTheSameButtonClickItOnce) {
    int play = 0;
    AddButton("Play", 100, 100, play);
    Press({150, 150});
    EXPECT_EQ(play, 0);  // a press alone clicks nothing
    Release({290, 190}); // still inside, elsewhere on it
    EXPECT_EQ(play, 1);
    engine.RunFrame();
    EXPECT_EQ(play, 1);
    EXPECT_EQ(engine.Service<PointerClicks>()->Clicks(), 1);
}

TEST_F(PointerClicksTest, AReleaseAwayFromThePressedButtonClicksNothing) {
    int a = 0, b = 0;
    AddButton("A", 100, 100, a);
    AddButton("B", 400, 100, b);
    Press({150, 150});
    Release({450, 150}); // over another button
    Press({150, 150});
    Release({150, 400}); // over nothing
    Press({150, 400});   // a press on nothing, a release on a button
    Release({150, 150});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(PointerClicksTest, TheTopmostTargetDecides) {
    int below = 0;
    AddButton("Below", 100, 100, below);
    // A later sibling lies over the button: a dialog's backdrop catches the finger.
    GameObject& backdrop = engine.CreateObject("Backdrop", &canvas->GetTransform());
    auto& rect = backdrop.Add<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    backdrop.Add<Image>();
    Press({150, 150});
    Release({150, 150});
    EXPECT_EQ(below, 0);

    backdrop.Deactivate();
    Press({150, 150});
    Release({150, 150});
    EXPECT_EQ(below, 1);
}

TEST_F(PointerClicksTest, ALockedOrHiddenButtonIsNotClicked) {
    int clicks = 0;
    Button& locked = AddButton("Locked", 100, 100, clicks);
    locked.SetInteractable(false);
    Press({150, 150});
    Release({150, 150});
    EXPECT_EQ(clicks, 0);
    // Hidden between the press and the release.
    locked.SetInteractable(true);
    Press({150, 150});
    locked.GetGameObject().Deactivate();
    Release({150, 150});
    locked.GetGameObject().Activate();
    engine.RunFrame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerClicksTest, AnImmediateGuiButtonOnTopKeepsThePressForItself) {
    int canvasClicks = 0;
    AddButton("UnderOverlay", 100, 640, canvasClicks); // y 640..740: under the overlay's top band
    Overlay& overlay = engine.CreateObject("Overlay").Add<Overlay>();
    engine.RunFrame();
    Press({150, 680});
    Release({150, 680});
    EXPECT_EQ(overlay.presses, 1);
    EXPECT_EQ(canvasClicks, 0);
}

} // namespace
