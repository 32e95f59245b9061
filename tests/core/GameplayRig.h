#pragma once
// A small gameplay scene (tests/core/fixtures/scenes/PV_GamePlay.json) with the manager, the dialogs,
// the mission handler, the camera switcher and the player, on an engine with the recording
// analytics service and the build list Splash, Menu, PV_GamePlay.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/GameDialogs_KX7.h"
#include "core/GameManager_KX7.h"
#include "core/state/GlobalScripts.h"
#include "core/state/ProgressKeys.h"
#include "core/Register.h"
#include "core/state/PlayHooks.h"
#include "core/state/SavedProgress.h"
#include "missions/Register.h"
#include "platform/engine/Engine.h"
#include "platform/engine/store/RecordingPrefsStore.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/RecordingAudioBackend.h"
#include "platform/engine/audio/Register.h"
#include "platform/kit/KitService.h"
#include "platform/kit/Register.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "platform/ui/Register.h"

class GameplayRig {
public:
    GameplayRig()
        : analytics(engine.AddService(std::make_unique<pv::RecordingAnalyticsService>())),
          prefs(engine.AddService(std::make_unique<pv::RecordingPrefsStore>())),
          audio(static_cast<pv::RecordingAudioBackend&>(pv::InstallAudio(engine))) {
        engine.ExposeService<pv::AnalyticsService>(analytics);
        engine.ExposeService<pv::PrefsStore>(prefs);
        pv::ClassDB& db = engine.Classes();
        pv::RegisterUiClasses(db);
        pv::RegisterKitClasses(db);
        RegisterCoreClasses(db);
        RegisterMissionsClasses(db);
        pv::KitHooks hooks;
        AddCoreKitHooks(hooks);
        pv::KitService::InstallHooks(engine, hooks);
        PlayHooks playHooks;
        AddCorePlayHooks(playHooks);
        PlayHooksService::Install(engine, std::move(playHooks));
        GlobalScripts::CurrLevelIndex = 0;
        engine.Scenes().SetDataFolder(std::string(PVGAME_TEST_DIR) + "/core/fixtures");
        std::string error;
        EXPECT_TRUE(engine.Scenes().LoadBuildList(error)) << error;
    }

    /// Loads the gameplay scene at once and runs it to the end of the opening camera run (the play
    /// control shown, time stopped), then sets the running level.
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

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    /// Runs frames for that much unscaled time.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    GameManager_KX7& Manager() { return *GameManager_KX7::instance; }
    GameDialogs_KX7& Dialogs() { return *GameDialogs_KX7::instance; }
    /// An object of the loaded scene by name, active or not.
    pv::GameObject& Object(std::string_view name) {
        pv::GameObject* found = nullptr;
        engine.ForEachObject([&](pv::GameObject& go) {
            if (!found && go.Name() == name) found = &go;
        });
        if (!found) throw std::runtime_error("no object " + std::string(name));
        return *found;
    }
    bool Shown(std::string_view name) { return Object(name).IsActiveSelf(); }
    int Stored(const char* key) { return SavedProgress::Read(engine, key); }
    void Store(const char* key, int value) { SavedProgress::Write(engine, key, value); }
    std::vector<std::string> Events() const { return analytics.Names(); }
    bool Logged(std::string_view text) { return engine.GetLog().Contains(text); }
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const pv::LogLine& l : engine.GetLog().Lines())
            if (l.level == pv::LogLevel::Error) out.push_back(l.text);
        return out;
    }
    /// What the audio backend was asked since the level was loaded: "stop", "oneshot <clip>", "play <clip>".
    std::vector<std::string> Heard() const {
        std::vector<std::string> out;
        for (const pv::AudioEvent& e : audio.Events()) {
            using Kind = pv::AudioEvent::Kind;
            out.push_back(e.kind == Kind::Stop ? "stop" : (e.kind == Kind::OneShot ? "oneshot " : "play ") + e.clip);
        }
        return out;
    }
    float TimeScale() const { return engine.GetClock().TimeScale(); }

    pv::Engine engine;
    pv::RecordingAnalyticsService& analytics;
    pv::RecordingPrefsStore& prefs;
    pv::RecordingAudioBackend& audio;
    std::unique_ptr<pv::AudioClip> lvlComplete = pv::AudioClip::Make("lvlComplete", 2);
    std::unique_ptr<pv::AudioClip> lvlFail = pv::AudioClip::Make("lvlFail", 2);
    std::unique_ptr<pv::AudioClip> buttonSound = pv::AudioClip::Make("buttonSound", 0.2f);
};
