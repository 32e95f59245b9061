/*
 * Checks that the game's classes and services are set up completely, both folder by folder and as
 * a whole. Each register function fills an engine's class table, and GameSetup::RegisterClasses
 * does so for the game. InstallServices then adds the store, the analytics and the HTTP client,
 * either as recording doubles or as the real ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ads/Register.h"
#include "app/GameSetup.h"
#include "app/scenario/RunSettings.h"
#include "combat/Register.h"
#include "core/Register.h"
#include "missions/Register.h"
#include "platform/engine/Engine.h"
#include "platform/engine/net/RecordingHttpClient.h"
#include "platform/engine/store/RecordingPrefsStore.h"
#include "platform/kit/Register.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "platform/ui/Register.h"
#include "tests/support/TempFolder.h"

using namespace pv;

namespace {

// A folder's entry registers the folders it builds on first, so a test world can use it alone.
TEST(GameSetup, EachFoldersEntryRegistersWhatItBuildsOnFirst) {
    // The entry name is used only in failure messages; the function pointer is what the loop
    // calls.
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
        // A new engine for each case matters: with a shared one, classes registered by an earlier
        // entry would hide a dependency that a later entry fails to register.
        Engine engine;
        c.registerFolder(engine.Classes());
        for (const char* name : c.classes) EXPECT_NE(engine.Classes().Find(name), nullptr) << c.entry << ": " << name;
    }
    Engine engine;
    RegisterCombatClasses(engine.Classes());
    // Comparing pointers shows that the base is the table's own EnemyAI entry and not a second one
    // with the same name.
    EXPECT_EQ(engine.Classes().Find("EnemyPatrol")->base, engine.Classes().Find("EnemyAI"));
}

TEST(GameSetup, RegisteringTheGameTwiceChangesNothing) {
    Engine engine;
    app::GameSetup::RegisterClasses(engine);
    // The count is taken after the first registration, so a duplicate entry from the second would
    // change it.
    const std::size_t count = engine.Classes().Classes().size();
    EXPECT_NO_THROW(app::GameSetup::RegisterClasses(engine));
    EXPECT_EQ(engine.Classes().Classes().size(), count);
    EXPECT_NE(engine.Classes().Find("ScenarioProbe"), nullptr);
}

// A test world keeps the store and analytics in memory and never reaches the network; a run writes
// both into its user folder.
TEST(GameSetup, RecordingDoublesKeepTheStoreAndAnalyticsInMemory) {
    for (const app::ServiceDoubles doubles : {app::ServiceDoubles::Recording, app::ServiceDoubles::None}) {
        const bool recording = doubles == app::ServiceDoubles::Recording;
        SCOPED_TRACE(recording ? "recording" : "real");
        // Declared before the engine, so the folder object outlives the services that use its
        // path.
        test::TempFolder user("setup");
        app::RunSettings settings;
        settings.dataDir = PVGAME_TEST_DIR "/scenarios";
        settings.userDir = user.Path().string();
        Engine engine;
        app::GameSetup::RegisterClasses(engine);
        app::GameSetup::InstallServices(engine, settings, doubles);
        engine.Service<PrefsStore>()->SetInt("Locks", 3);
        engine.Service<AnalyticsService>()->LogEvent("level_started");
        engine.RunFrame();

        // Asking for the recording type tells the doubles from the real services: the lookup gives
        // null when the installed service is of another type.
        EXPECT_EQ(engine.Service<RecordingPrefsStore>() != nullptr, recording);
        EXPECT_EQ(engine.Service<RecordingAnalyticsService>() != nullptr, recording);
        EXPECT_EQ(engine.Service<RecordingHttpClient>() != nullptr, recording);
        // Reads through the base types must work the same in both passes.
        EXPECT_EQ(engine.Service<PrefsStore>()->GetInt("Locks"), 3);
        EXPECT_EQ(engine.Service<AnalyticsService>()->SentEvents().size(), 1u);
        // The engine is still alive here, so the real services must have written by now and not
        // only at shutdown. With the doubles the folder must have no entry at all.
        EXPECT_EQ(std::filesystem::is_empty(user.Path()), recording);
    }
}

} // namespace
