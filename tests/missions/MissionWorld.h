#pragma once
// An engine with the whole gameplay stack wired in (UI, media, physics, kit, core, missions, the
// recording store and analytics) playing the missions fixture scenes of tests/missions/fixtures
// (five small level files under fixtures/scenes/levels/) or the game's own scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/EnemyPatrol.h"
#include "core/GameDialogs_KX7.h"
#include "core/GameManager_KX7.h"
#include "core/state/GlobalScripts.h"
#include "core/state/ProgressKeys.h"
#include "core/Register.h"
#include "core/state/PlayHooks.h"
#include "core/state/SavedProgress.h"
#include "missions/LevelIntro.h"
#include "missions/MissionController.h"
#include "missions/ObjectiveHandler.h"
#include "missions/RegisterMissionClasses.h"
#include "platform/engine/Engine.h"
#include "platform/engine/store/RecordingPrefsStore.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Register.h"
#include "platform/engine/render/Register.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/EnemyAI.h"
#include "platform/kit/KitService.h"
#include "platform/kit/RegisterKitClasses.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "platform/tween/Register.h"
#include "platform/ui/Register.h"

class MissionWorld {
public:
    /// dataFolder: relative to the tests folder ("missions/fixtures"), or absolute.
    explicit MissionWorld(std::string dataFolder = std::string(PVGAME_TEST_DIR) + "/missions/fixtures")
        : store(engine.AddService(std::make_unique<pv::RecordingPrefsStore>())),
          analytics(engine.AddService(std::make_unique<pv::RecordingAnalyticsService>())) {
        engine.ExposeService<pv::PrefsStore>(store);
        engine.ExposeService<pv::AnalyticsService>(analytics);
        pv::ClassDB& db = engine.Classes();
        pv::RegisterUiClasses(db);
        pv::InstallUiServices(engine);
        pv::InstallTweenServices(engine);
        pv::InstallMedia(engine);
        physics = &pv::InstallPhysics(engine);
        pv::RegisterKitClasses(db);
        db.Register<EnemyPatrol, pv::EnemyAI>("EnemyPatrol");
        RegisterCoreClasses(db);
        RegisterMissionClasses(db);
        pv::KitHooks hooks;
        AddCoreKitHooks(hooks);
        AddMissionKitHooks(hooks);
        pv::KitService::InstallHooks(engine, hooks);
        PlayHooks playHooks;
        AddCorePlayHooks(playHooks);
        PlayHooksService::Install(engine, std::move(playHooks));
        // The enemies of the fixtures stand far off; they must not see the player through walls
        // of a world without geometry either.
        pv::KitService::Of(engine).lineOfSight = [](pv::Vec3, pv::Vec3, const pv::GameObject&,
                                                    const pv::GameObject&) { return false; };
        GlobalScripts::CurrLevelIndex = 0;
        engine.Scenes().SetDataFolder(std::move(dataFolder));
        std::string error;
        EXPECT_TRUE(engine.Scenes().LoadBuildList(error)) << error;
    }

    /// Loads the gameplay scene with "selectedlevel" = level, runs it until the level intro has
    /// ended and the opening camera run waits on the play control, and presses that control.
    void StartLevel(int level, const std::string& scene = "PV_GamePlay") {
        SavedProgress::Write(engine, ProgressKeys::selectedlevel, level);
        std::string error;
        ASSERT_TRUE(engine.Scenes().LoadNow(scene, error)) << error;
        WaitForPlayControl();
        Manager().StartGame();
    }
    /// The same for a scene file of the data folder that is not in the build list; play not pressed.
    void StartLevelFromFile(int level, const std::string& file) {
        SavedProgress::Write(engine, ProgressKeys::selectedlevel, level);
        std::string error;
        ASSERT_TRUE(engine.Scenes().LoadFileNow(engine.Scenes().DataFolder() + "/scenes/" + file, error)) << error;
        WaitForPlayControl();
    }
    void WaitForPlayControl() {
        auto waiting = [&] { return Handler().Started && engine.GetClock().TimeScale() == 0; };
        for (int i = 0; i < 30 && !waiting(); ++i) Frames(1);
        ASSERT_TRUE(Handler().Started) << "the level intro did not end";
        ASSERT_TRUE(waiting()) << "the opening camera run did not end";
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    /// Runs frames until the fade between objectives is over (at most 5 s).
    void FinishFade() {
        for (int i = 0; i < 300 && Handler().fading; ++i) Frames(1);
        ASSERT_FALSE(Handler().fading);
    }
    /// Ends the current objective through the runner and waits for the swap to finish.
    void Advance() {
        Handler().Progressed();
        FinishFade();
    }
    /// The player's collider touches the object's collider in the next physics step.
    void Touch(std::string_view name) {
        pv::Collider* player = Object("Player").Get<pv::Collider>();
        pv::Collider* other = Object(name).Get<pv::Collider>();
        ASSERT_TRUE(player && other);
        physics->InjectContact(*player, *other, 0);
        Frames(1);
    }
    /// Reports the death of an enemy, as the kit does.
    void KillEnemy() { pv::KitService::ReportEnemyKilled(engine); }

    ObjectiveHandler& Handler() { return *ObjectiveHandler::instance; }
    MissionController& Controller() { return *MissionController::instance; }
    GameManager_KX7& Manager() { return *GameManager_KX7::instance; }
    GameDialogs_KX7& Dialogs() { return *GameDialogs_KX7::instance; }
    Objective& CurrentLevelObjective(int index) {
        return Handler().AllObjectives.at(static_cast<std::size_t>(Handler().currentLevel)).All.at(static_cast<std::size_t>(index));
    }
    /// The copy spawned for entry k of an objective of the running level.
    pv::GameObject* Spawned(int objective, int entry) {
        return CurrentLevelObjective(objective).AsociatedObjects.at(static_cast<std::size_t>(entry)).Instanced.Get();
    }
    pv::EnemyAI& AiOf(int objective, int entry) {
        pv::GameObject* copy = Spawned(objective, entry);
        if (!copy) throw std::runtime_error("no copy spawned");
        return *copy->Get<pv::EnemyAI>();
    }
    /// An object of the loaded scenes by name, active or not.
    pv::GameObject& Object(std::string_view name) {
        pv::GameObject* found = nullptr;
        engine.ForEachObject([&](pv::GameObject& go) {
            if (!found && go.Name() == name) found = &go;
        });
        if (!found) throw std::runtime_error("no object " + std::string(name));
        return *found;
    }
    float FadeAlpha() { return Handler().toFade->GetColor().a; }
    bool Carrying() { return Object("Player").Get<pv::Animator>()->GetBool("Carry"); }
    int Weapon() { return Object("Player").Get<pv::CharacterMotor>()->currentWeapon; }
    int Stored(const char* key) { return SavedProgress::Read(engine, key); }
    bool Logged(std::string_view text, std::size_t from = 0) { return engine.GetLog().Contains(text, from); }
    std::size_t LogMark() { return engine.GetLog().Count(); }
    /// Lines written since `from` at that level or above. (The fixtures' small first objectives
    /// leave some entries of the tuning table unmatched, which warns.)
    std::vector<std::string> LinesAtLeast(pv::LogLevel level, std::size_t from = 0) {
        std::vector<std::string> out;
        auto lines = engine.GetLog().Lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].level >= level) out.push_back(lines[i].text);
        return out;
    }
    std::vector<std::string> Errors(std::size_t from = 0) { return LinesAtLeast(pv::LogLevel::Error, from); }
    std::vector<std::string> Events() const { return analytics.Names(); }

    pv::Engine engine;
    pv::RecordingPrefsStore& store;
    pv::RecordingAnalyticsService& analytics;
    pv::PhysicsWorld* physics = nullptr;
};
