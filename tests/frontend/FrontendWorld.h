#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/Register.h"
#include "core/state/GlobalScripts.h"
#include "frontend/Register.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/RecordingAudioBackend.h"
#include "platform/engine/store/RecordingPrefsStore.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "platform/tween/Register.h"
#include "platform/ui/Button.h"
#include "platform/ui/Register.h"

/// An engine for the front end's behaviours: a memory store, recorded analytics and sounds, the
/// UI and tween services, and a build list whose scene "PV_GamePlay" can be loaded in the
/// background. The menu's "ButtonClickSound" object is there, as the scenes provide it.
class FrontendWorld {
public:
    FrontendWorld()
        : store(engine.AddService(std::make_unique<pv::RecordingPrefsStore>())),
          analytics(engine.AddService(std::make_unique<pv::RecordingAnalyticsService>())),
          audio(engine.AddService(std::make_unique<pv::RecordingAudioBackend>(engine))),
          application(engine.AddService(std::make_unique<pv::Application>(engine, pv::RuntimePlatform::Android, "com.pvgame.player"))) {
        engine.ExposeService<pv::PrefsStore>(store);
        engine.ExposeService<pv::AnalyticsService>(analytics);
        engine.ExposeService<pv::AudioBackend>(audio);
        pv::RegisterUiClasses(engine.Classes());
        pv::InstallUiServices(engine);
        pv::InstallTweenServices(engine);
        RegisterAdsClasses(engine.Classes());
        RegisterFrontendClasses(engine.Classes());
        engine.Scenes().SetDataFolder(std::string(PVGAME_TEST_DIR) + "/frontend/fixtures");
        std::string error;
        if (!engine.Scenes().LoadBuildList(error) || !engine.Scenes().LoadNow("Menu", error))
            throw std::runtime_error(error);
        GlobalScripts::CurrLevelIndex = 0;
        engine.CreateObject("ButtonClickSound").Add<pv::AudioSource>().clip = clickClip.get();
    }

    pv::GameObject& Object(const std::string& name, bool active = true) {
        pv::GameObject& object = engine.CreateObject(name);
        object.SetActive(active);
        made[name] = object;
        return object;
    }
    /// An object made with Object(), by name, active or not.
    pv::GameObject& Made(const std::string& name) { return *made.at(name); }
    int Clicks() const { return audio.TimesHeard("click"); }
    /// The analytics events' second parts after "level_started_", since the mark.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        const auto names = analytics.Names();
        for (std::size_t i = eventMark; i < names.size(); ++i) out.push_back(names[i].substr(std::string("level_started_").size()));
        return out;
    }
    void Mark() { eventMark = analytics.Names().size(); }
    void RunSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.RunFrame();
    }

    std::unique_ptr<pv::AudioClip> clickClip = pv::AudioClip::Make("click", 0.2f);
    pv::Engine engine;
    pv::RecordingPrefsStore& store;
    pv::RecordingAnalyticsService& analytics;
    pv::RecordingAudioBackend& audio;
    pv::Application& application;
    std::size_t eventMark = 0;
    std::map<std::string, pv::Ref<pv::GameObject>> made;
};
