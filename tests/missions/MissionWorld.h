#pragma once
// The shared test world playing the missions fixture scenes of tests/missions/fixtures (five small
// level files under fixtures/scenes/levels/) or the game's own scene, with blind enemies: the
// fixtures' enemies stand far off, and must not see the player through walls of a world without
// geometry either. (The fixtures' small first objectives leave some entries of the tuning table
// unmatched, which warns.)
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/GameDialogs_KX7.h"
#include "core/GameManager_KX7.h"
#include "core/state/GlobalScripts.h"
#include "core/state/ProgressKeys.h"
#include "core/state/SavedProgress.h"
#include "missions/LevelIntro.h"
#include "missions/MissionController.h"
#include "missions/ObjectiveHandler.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/EnemyAI.h"
#include "platform/kit/KitService.h"
#include "tests/support/TestWorld.h"

class MissionWorld : public pv::test::TestWorld {
public:
    /// dataFolder: a folder with scenes/build.json; the missions fixtures by default.
    explicit MissionWorld(std::string dataFolder = std::string(PVGAME_TEST_DIR) + "/missions/fixtures")
        : TestWorld({.dataFolder = std::move(dataFolder), .blindEnemies = true}) {}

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
        pv::Collider* player = ThePlayer().Get<pv::Collider>();
        pv::Collider* other = Object(name).Get<pv::Collider>();
        ASSERT_TRUE(player && other);
        physics.InjectContact(*player, *other, 0);
        Frames(1);
    }
    /// Reports the death of an enemy, as the kit does.
    void KillEnemy() { pv::KitService::ReportEnemyKilled(engine); }

    ObjectiveHandler& Handler() { return *ObjectiveHandler::instance; }
    MissionController& Controller() { return *MissionController::instance; }
    GameManager_KX7& Manager() { return *GameManager_KX7::instance; }
    GameDialogs_KX7& Dialogs() { return *GameDialogs_KX7::instance; }
    Objective& CurrentLevelObjective(int index) {
        return Handler()
            .AllObjectives.at(static_cast<std::size_t>(Handler().currentLevel))
            .All.at(static_cast<std::size_t>(index));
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
    float FadeAlpha() { return Handler().toFade->GetColor().a; }
    /// The object tagged "Player" ("Player" in the fixtures, "First Person Controller" in the game).
    pv::GameObject& ThePlayer() {
        pv::GameObject* player = engine.FindWithTag("Player");
        EXPECT_NE(player, nullptr) << "no object tagged Player";
        return *player;
    }
    bool Carrying() { return ThePlayer().Get<pv::Animator>()->GetBool("Carry"); }
    int Weapon() { return ThePlayer().Get<pv::CharacterMotor>()->currentWeapon; }
    int Stored(const char* key) { return SavedProgress::Read(engine, key); }
};
