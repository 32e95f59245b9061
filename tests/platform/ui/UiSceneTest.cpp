/*
 * Loads a menu scene from a JSON fixture, checks that the authored fields reached the UI
 * components, then finds the Play button by a screen point and clicks it. The click runs the
 * bindings authored in the scene, and MenuProbe records the calls they make. Classes have to be
 * registered before the scene is loaded, because the file refers to component types by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Register.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHitTest.h"

using namespace pv;

namespace {

// Both methods append to one list, so a test can compare the order of calls across them as well as
// their arguments.
class MenuProbe : public Behaviour {
public:
    void Pick(int level) { calls.push_back("Pick " + std::to_string(level)); }
    void Note(std::string text) { calls.push_back("Note " + text); }
    static void Bind(ClassBuilder<MenuProbe>& c) {
        c.Method("Pick", &MenuProbe::Pick).Method("Note", &MenuProbe::Note);
    }
    std::vector<std::string> calls;
};

// A small menu scene as a scene file authors it: every UI field by its bound name.
class UiSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiClasses(engine.Classes());
        engine.Classes().Register<MenuProbe>("MenuProbe");
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // half-loaded scene.
        ASSERT_TRUE(
            engine.Scenes().LoadFileNow(std::string(PVGAME_TEST_DIR) + "/platform/ui/fixtures/UiMenu.json", error))
            << error;
    }
    template <class T>
    T& On(std::string_view name) {
        GameObject* go = engine.Find(name);
        // A reference cannot express "not found", so a missing object or component throws, which
        // GoogleTest reports as a failure.
        if (!go || !go->Get<T>()) throw std::runtime_error("missing component on " + std::string(name));
        return *go->Get<T>();
    }
    Engine engine;
};

TEST_F(UiSceneTest, AuthoredFieldsLoadAndAPressOnTheButtonRunsItsBindingsInOrder) {
    EXPECT_EQ(On<Canvas>("MenuCanvas").SortingOrder(), 2);
    EXPECT_FLOAT_EQ(On<Slider>("Panel").GetValue(), 40); // listed before its range
    EXPECT_EQ(On<Text>("Panel").Runs(), (std::vector<TextRun>{{"40%", 35}}));
    const Image& circle = On<Image>("Circle");
    EXPECT_EQ(circle.Type(), ImageType::Filled);
    EXPECT_EQ(circle.GetFillMethod(), FillMethod::Radial360);
    EXPECT_FLOAT_EQ(circle.FillAmount(), 1);
    EXPECT_FALSE(circle.FillClockwise());
    EXPECT_EQ(circle.FillOrigin(), 2);
    EXPECT_EQ(engine.Classes().Find("Image")->FindField("sprite")->type->Kind(), FieldKind::AssetRef);

    // The play button sits 100 px below the centre, over the stretched panel.
    Button* hit = UiHitTest::FindButtonAt(engine, {640, 260});
    // Fatal on a mismatch, since hit is dereferenced next and may be null.
    ASSERT_EQ(hit, &On<Button>("Play"));
    EXPECT_TRUE(hit->Click());
    EXPECT_EQ(On<MenuProbe>("Handlers").calls, (std::vector<std::string>{"Pick 3", "Note Play "}));
    // Panel was found by name before the click and no longer is, so the click changed the scene
    // too.
    EXPECT_FALSE(engine.Find("Panel"));
}

} // namespace
