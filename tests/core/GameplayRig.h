#pragma once
// A small gameplay scene (tests/core/fixtures/scenes/PV_GamePlay.json) with the manager, the dialogs,
// the mission handler, the camera switcher and the player, in the shared test world with the build
// list Splash, Menu, PV_GamePlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/GameDialogs_KX7.h"
#include "core/GameManager_KX7.h"
#include "core/state/GlobalScripts.h"
#include "core/state/ProgressKeys.h"
#include "core/state/SavedProgress.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/RecordingAudioBackend.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "tests/support/TestWorld.h"

class GameplayRig : public pv::test::TestWorld {
public:
    GameplayRig() : TestWorld({.dataFolder = std::string(PVGAME_TEST_DIR) + "/core/fixtures"}) {}

    /// Loads the gameplay scene at once and runs it to the end of the opening camera run (the play
    /// control shown, time stopped), then sets the running level; what was heard so far is cleared.
    void LoadLevel(int level) {
        if (engine.Scenes().HasPendingLoad()) Frames(1); // let a requested load happen first
        std::string error;
        ASSERT_TRUE(engine.Scenes().LoadNow("PV_GamePlay", error)) << error;
        Frames(3);
        GlobalScripts::CurrLevelIndex = level;
        Dialogs().lvlComplete = lvlComplete.get();
        Dialogs().lvlFail = lvlFail.get();
        Dialogs().buttonSound = buttonSound.get();
        audio.Clear();
    }
    /// Loads the level and presses the play control.
    void PlayLevel(int level) {
        LoadLevel(level);
        Manager().StartGame();
    }

    GameManager_KX7& Manager() { return *GameManager_KX7::instance; }
    GameDialogs_KX7& Dialogs() { return *GameDialogs_KX7::instance; }
    bool Shown(std::string_view name) { return Object(name).IsActiveSelf(); }
    int Stored(const char* key) { return SavedProgress::Read(engine, key); }
    void Store(const char* key, int value) { SavedProgress::Write(engine, key, value); }
    float TimeScale() const { return engine.GetClock().TimeScale(); }

    std::unique_ptr<pv::AudioClip> lvlComplete = pv::AudioClip::Make("lvlComplete", 2);
    std::unique_ptr<pv::AudioClip> lvlFail = pv::AudioClip::Make("lvlFail", 2);
    std::unique_ptr<pv::AudioClip> buttonSound = pv::AudioClip::Make("buttonSound", 0.2f);
};
