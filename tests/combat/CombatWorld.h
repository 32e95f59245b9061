#pragma once
// The shared test world playing the authored combat fixtures of tests/combat/fixtures: two levels
// with tanks, cars, a turret, a drone, explosive barrels, a mission object, a traffic car and the
// two explosion handlers. Sounds are clips made here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/DamageManager.h"
#include "combat/RocketColisionChecker.h"
#include "core/GameDialogs_KX7.h"
#include "core/GameManager_KX7.h"
#include "core/state/GlobalScripts.h"
#include "core/state/ProgressKeys.h"
#include "core/state/SavedProgress.h"
#include "missions/ObjectiveHandler.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/RecordingAudioBackend.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

class CombatWorld : public pv::test::TestWorld {
public:
    CombatWorld() : TestWorld({.dataFolder = std::string(PVGAME_TEST_DIR) + "/combat/fixtures"}) {
        // The pool outlives engines as it outlives scenes; each test starts from a full one.
        DamageManager::plHP = DamageManager::kPlayerPool;
    }

    /// Loads the gameplay fixture with "selectedlevel" = level, runs it to the play control and
    /// presses it; the handlers get the explosion sound and the actors two hit sounds.
    void StartLevel(int level) {
        SavedProgress::Write(engine, ProgressKeys::selectedlevel, level);
        std::string error;
        ASSERT_TRUE(engine.Scenes().LoadNow("PV_GamePlay", error)) << error;
        for (int i = 0; i < 30 && !(Runner().Started && engine.GetClock().TimeScale() == 0); ++i) Frames(1);
        ASSERT_TRUE(Runner().Started) << "the level intro did not end";
        Manager().StartGame();
        for (RocketColisionChecker* handler : engine.FindComponents<RocketColisionChecker>(true))
            handler->expsound = expsound.get();
        Dialogs().lvlFail = lvlFail.get();
        Frames(1);
        audio.Clear();
    }

    std::vector<pv::GameObject*> AllNamed(std::string_view name) {
        std::vector<pv::GameObject*> out;
        engine.ForEachObject([&](pv::GameObject& go) {
            if (go.Name() == name && !go.IsBeingDestroyed()) out.push_back(&go);
        });
        return out;
    }
    DamageManager& Damage(std::string_view name) { return *Object(name).Get<DamageManager>(); }
    /// The handler the damage model finds ("controls") and the one the kit's hook finds ("control").
    RocketColisionChecker& RoadBlock() { return *Object("Road Block").Get<RocketColisionChecker>(); }
    RocketColisionChecker& KitHandler() { return *Object("Kit Explosion Handler").Get<RocketColisionChecker>(); }

    /// The collider of `name` touches the road block's in the next physics step.
    void RunIntoRoadBlock(std::string_view name) {
        physics.InjectContact(*Object("Road Block").Get<pv::Collider>(), *Object(name).Get<pv::Collider>(), 0);
        Frames(1);
    }

    ObjectiveHandler& Runner() { return *ObjectiveHandler::instance; }
    GameManager_KX7& Manager() { return *GameManager_KX7::instance; }
    GameDialogs_KX7& Dialogs() { return *GameDialogs_KX7::instance; }

    int TimesHeard(std::string_view clip) const { return audio.TimesHeard(clip); }
    /// Clips heard since `from` (an index into the backend's events), in order.
    std::vector<std::string> Heard(std::size_t from = 0) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < audio.Events().size(); ++i) out.push_back(audio.Events()[i].clip);
        return out;
    }
    int TimesLogged(std::string_view text, std::size_t from = 0) {
        int n = 0;
        auto lines = engine.GetLog().Lines();
        for (std::size_t i = from; i < lines.size(); ++i) n += lines[i].text == text;
        return n;
    }
    std::unique_ptr<pv::AudioClip> expsound = pv::AudioClip::Make("expsound", 1.5f);
    std::unique_ptr<pv::AudioClip> lvlFail = pv::AudioClip::Make("lvlFail", 2);
};
