#include <gtest/gtest.h>

#include <vector>

#include "ads/Register.h"
#include "app/GameSetup.h"
#include "combat/Register.h"
#include "core/Register.h"
#include "missions/Register.h"
#include "platform/engine/Engine.h"
#include "platform/kit/Register.h"
#include "platform/ui/Register.h"

using namespace pv;

namespace {

// A folder's entry registers the folders it builds on first, so a test world can use it alone.
TEST(GameSetup, EachFoldersEntryRegistersWhatItBuildsOnFirst) {
    struct Case {
        const char* entry;
        void (*registerFolder)(ClassDB&);
        std::vector<const char*> classes;
    };
    const Case cases[] = {
        {"ui", &RegisterUiClasses, {"Sprite", "Image", "Button"}},
        {"kit", &RegisterKitClasses, {"Animator", "EnemyAI"}},
        {"core", &RegisterCoreClasses, {"GlobalScripts", "AudioSource", "Text", "GameManager_KX7"}},
        {"missions", &RegisterMissionsClasses, {"SmoothFollow", "camcontroller", "Light", "Image", "LevelIntro"}},
        {"combat", &RegisterCombatClasses, {"EnemyAI", "EnemyPatrol"}},
        {"ads", &RegisterAdsClasses, {"CustomAnalytics", "PushServiceInitial"}},
    };
    for (const Case& c : cases) {
        Engine engine;
        c.registerFolder(engine.Classes());
        for (const char* name : c.classes) EXPECT_NE(engine.Classes().Find(name), nullptr) << c.entry << ": " << name;
    }
    Engine engine;
    RegisterCombatClasses(engine.Classes());
    EXPECT_EQ(engine.Classes().Find("EnemyPatrol")->base, engine.Classes().Find("EnemyAI"));
}

TEST(GameSetup, RegisteringTheGameTwiceChangesNothing) {
    Engine engine;
    app::GameSetup::RegisterClasses(engine);
    const std::size_t count = engine.Classes().Classes().size();
    EXPECT_NO_THROW(app::GameSetup::RegisterClasses(engine));
    EXPECT_EQ(engine.Classes().Classes().size(), count);
    EXPECT_NE(engine.Classes().Find("ScenarioProbe"), nullptr);
}

} // namespace
