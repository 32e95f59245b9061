/*
 * Builds an engine through the game's own setup with recording services in place, then lets a test
 * step it and read back what happened. Construction does all the wiring; after that a test
 * advances frames and inspects objects, log lines, analytics names and audio requests. Log queries
 * take a starting index, so a test can mark the log, act, and look only at what was written since.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/GameSetup.h"
#include "app/scenario/RunSettings.h"
#include "core/state/GlobalScripts.h"
#include "platform/engine/audio/RecordingAudioBackend.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/store/RecordingPrefsStore.h"
#include "platform/kit/KitService.h"
#include "platform/services/RecordingAnalyticsService.h"

namespace pv::test {

// Members initialise in declaration order: the folder, the engine, then the store, whose
// initialiser runs the whole setup. The references after it dereference service lookups, so they
// must stay declared below the store.
TestWorld::TestWorld(TestWorldOptions options)
    : engine(options.engine), store(SetUpAsTheGameDoes(engine, options, userFolder_)),
      analytics(*engine.Service<RecordingAnalyticsService>()), audio(*engine.Service<RecordingAudioBackend>()),
      physics(*engine.Service<PhysicsWorld>()) {}

RecordingPrefsStore& TestWorld::SetUpAsTheGameDoes(Engine& engine, const TestWorldOptions& options,
                                                   const TempFolder& userFolder) {
    app::RunSettings settings;
    settings.dataDir = options.dataFolder.empty() ? std::string(PVGAME_TEST_DIR) : options.dataFolder;
    settings.userDir = userFolder.Path().string();
    app::GameSetup::RegisterClasses(engine);
    app::GameSetup::InstallServices(
        engine, settings, app::ServiceDoubles::Recording,
        {.adPlacements = options.adPlacements, .device = options.device, .networkHttp = options.networkHttp});
    if (options.blindEnemies)
        KitService::Of(engine).lineOfSight = [](Vec3, Vec3, const GameObject&, const GameObject&) { return false; };
    // A world starts as a fresh process would: the run state outlives scenes, not processes.
    GlobalScripts::CurrLevelIndex = 0;
    if (!options.dataFolder.empty()) engine.Scenes().SetDataFolder(options.dataFolder);
    if (!options.dataFolder.empty() && options.buildList) {
        std::string error;
        // An EXPECT, since gtest's ASSERT macros need a function returning void; a bad build list
        // fails the test but setup goes on.
        EXPECT_TRUE(engine.Scenes().LoadBuildList(error)) << error;
    }
    return *engine.Service<RecordingPrefsStore>();
}

void TestWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
}

// Adding a half rounds to the nearest frame: at a frame time of 0.02, one second gives 50.5, cut
// to 50, even if the division lands just under 50.
void TestWorld::Seconds(double seconds) { Frames(static_cast<int>(seconds / engine.Options().frameTime + 0.5)); }

GameObject& TestWorld::Object(std::string_view name) {
    GameObject* found = nullptr;
    engine.ForEachObject([&](GameObject& go) {
        // With duplicate names the first object visited wins.
        if (!found && go.Name() == name) found = &go;
    });
    if (!found) throw std::runtime_error("no object " + std::string(name));
    return *found;
}

bool TestWorld::Logged(std::string_view text, std::size_t from) { return engine.GetLog().Contains(text, from); }

std::size_t TestWorld::LogMark() { return engine.GetLog().Count(); }

std::vector<std::string> TestWorld::LinesAtLeast(LogLevel level, std::size_t from) {
    std::vector<std::string> out;
    auto lines = engine.GetLog().Lines();
    // A mark is the line count when taken, so it indexes the first later line; a mark at the end
    // yields an empty list.
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].level >= level) out.push_back(lines[i].text);
    return out;
}

std::vector<std::string> TestWorld::Errors(std::size_t from) { return LinesAtLeast(LogLevel::Error, from); }

std::vector<std::string> TestWorld::Events() const { return analytics.Names(); }

std::vector<std::string> TestWorld::Heard() const {
    std::vector<std::string> out;
    for (const AudioEvent& e : audio.Events()) {
        using Kind = AudioEvent::Kind;
        // The plus binds tighter than the outer conditional, so a stop carries no clip name.
        out.push_back(e.kind == Kind::Stop ? "stop" : (e.kind == Kind::OneShot ? "oneshot " : "play ") + e.clip);
    }
    return out;
}

} // namespace pv::test
