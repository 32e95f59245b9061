/*
 * Loads a scene, starts one endless tween on a scene object and one on an object kept across
 * loads, then loads again. Both loop forever, so neither can end by running out.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/tween/Register.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Register.h"

using namespace pv;

namespace {

class MenuProbe : public Behaviour {};

TEST(TweenScene, SceneChangeEndsTheScenesTweensAndSurvivorsKeepTheirs) {
    Engine engine;
    RegisterUiClasses(engine.Classes());
    engine.Classes().Register<MenuProbe>("MenuProbe");
    InstallTweenServices(engine);
    auto& tweens = *engine.Service<TweenManager>();
    const std::string file = std::string(PVGAME_TEST_DIR) + "/platform/ui/fixtures/UiMenu.json";
    std::string error;
    ASSERT_TRUE(engine.Scenes().LoadFileNow(file, error)) << error;

    auto circle = tweens.ToFillAmount(*engine.Find("Circle")->Get<Image>(), 0, 1);
    circle->SetLoops(-1, LoopType::Yoyo);
    GameObject& keeper = engine.CreateObject("Keeper");
    engine.KeepAcrossLoads(keeper);
    auto kept = tweens.ToScale(keeper.GetTransform(), {2, 2, 2}, 1);
    // The owner is the kept object itself, so a scene change gives this tween no reason to end.
    kept->SetLoops(-1, LoopType::Yoyo).SetOwner(keeper);
    engine.RunFrame();

    // Loading the same file again replaces the scene's objects, including the image that the first
    // tween fills.
    ASSERT_TRUE(engine.Scenes().LoadFileNow(file, error)) << error;
    engine.RunFrame();
    EXPECT_TRUE(circle->IsKilled());
    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_EQ(tweens.AliveCount(), 1u);
}

} // namespace
