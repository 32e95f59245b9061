/*
 * Runs a behaviour whose OnGui issues a label and two buttons, then checks the recorded calls and
 * which button gets a press. Both buttons share one rectangle, so call order alone decides the
 * winner.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/Register.h"

using namespace pv;

namespace {

class Hud : public Behaviour {
public:
    void OnGui() override {
        auto& gui = *GetEngine().Service<ImmediateGui>();
        gui.Label({10, 10, 200, 30}, "Count-0");
        if (gui.Button({10, 50, 100, 40}, "Close")) ++closes;
        if (gui.Button({10, 50, 100, 40}, "Under")) ++under;
    }
    int closes = 0;
    int under = 0;
};

TEST(ImmediateGui, CollectsEachFramesCallsAndGivesAPressToTheFirstButtonUnderIt) {
    Engine engine;
    InstallUiServices(engine);
    auto& gui = *engine.Service<ImmediateGui>();
    Hud& hud = engine.CreateObject("Hud").Add<Hud>();

    engine.RunFrame();
    ASSERT_EQ(gui.Calls().size(), 3u);
    EXPECT_EQ(gui.Calls()[0].kind, GuiCallKind::Label);
    EXPECT_EQ(gui.Calls()[0].text, "Count-0");
    EXPECT_EQ(gui.Calls()[1].rect, (GuiRect{10, 50, 100, 40}));
    EXPECT_EQ(gui.PassCount(), 1u);

    // GuiRect counts y from the top, the pressed point from the bottom: 720 - 60 lies 60 below the
    // top, inside the buttons' 50..90.
    gui.PressAtScreenPoint({20, 720 - 60}, {1280, 720}); // bottom-left origin
    engine.RunFrame();
    // A second frame shows that one press counts once: closes must still be 1.
    engine.RunFrame();
    EXPECT_EQ(hud.closes, 1);
    EXPECT_EQ(hud.under, 0);
    EXPECT_EQ(gui.Calls().size(), 3u); // the last frame's calls only
    EXPECT_EQ(gui.PassCount(), 3u);
}

} // namespace
