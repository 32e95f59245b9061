// The game's own gameplay scene, as a player meets it: loading "PV_GamePlay" with everything the
// load brings to life (creation and enable steps, the level's set-up), and one frame of a level
// in play, headless, with its enemies awake and fighting. Figures in bench/README.md.
#include <benchmark/benchmark.h>

#include <string>

#include "app/GameSetup.h"
#include "app/scenario/RunSettings.h"
#include "core/GameManager_KX7.h"
#include "core/state/GameStates.h"
#include "core/state/ProgressKeys.h"
#include "core/state/SavedProgress.h"
#include "platform/engine/Engine.h"

using namespace pv;

namespace {

app::RunSettings Settings() {
    app::RunSettings settings;
    settings.dataDir = PVGAME_SOURCE_DIR;
    settings.userDir = "/tmp/pvgame-bench-gameplay";
    return settings;
}

/// An engine set up as the game sets one up (recording doubles: no file is written).
struct GameRig {
    Engine engine;
    GameRig() {
        app::GameSetup::RegisterClasses(engine);
        app::GameSetup::InstallServices(engine, Settings(), app::ServiceDoubles::Recording);
        engine.Scenes().SetDataFolder(PVGAME_SOURCE_DIR);
        std::string error;
        if (!engine.Scenes().LoadBuildList(error)) throw std::runtime_error(error);
    }
    void Load(int level) {
        SavedProgress::Write(engine, ProgressKeys::selectedlevel, level);
        std::string error;
        if (!engine.Scenes().LoadNow("PV_GamePlay", error)) throw std::runtime_error(error);
    }
    /// Through the intro to the play control, then play pressed, as the walkthroughs do.
    void StartPlaying() {
        for (int i = 0; i < 60 * 30; ++i) {
            engine.RunFrame();
            GameManager_KX7* manager = GameManager_KX7::instance.Get();
            // The opening camera run ends by showing the play control with the clock stopped.
            if (manager && manager->State == GameStates::Start && manager->PlayButton &&
                manager->PlayButton->IsActiveInHierarchy() && engine.GetClock().TimeScale() == 0) {
                manager->StartGame();
                break;
            }
        }
        for (int i = 0; i < 60; ++i) engine.RunFrame(); // the enemies see the player and wake
    }
};

void BM_LoadGameplayScene(benchmark::State& state) {
    GameRig rig;
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        rig.Load(level);
        rig.engine.RunFrame(); // the load takes effect at the end of the frame
    }
}
BENCHMARK(BM_LoadGameplayScene)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

// Levels 3 and 10 have the most enemies of their first objective (14 and 12).
void BM_GameplayFrame(benchmark::State& state) {
    GameRig rig;
    rig.Load(static_cast<int>(state.range(0)));
    rig.StartPlaying();
    for (auto _ : state) rig.engine.RunFrame();
    state.counters["enemies"] = static_cast<double>(rig.engine.FindAllWithTag("enemy").size());
    state.counters["time_scale"] = rig.engine.GetClock().TimeScale();
    GameManager_KX7* manager = GameManager_KX7::instance.Get();
    state.counters["playing"] = manager && manager->State == GameStates::Start ? 1 : 0;
}
BENCHMARK(BM_GameplayFrame)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace
