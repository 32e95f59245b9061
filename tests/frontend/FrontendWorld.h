#pragma once
#include <map>
#include <memory>
#include <stdexcept>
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
#include "tests/support/TestWorld.h"

/// The shared test world for the front end's behaviours, with a build list whose scene
/// "PV_GamePlay" can be loaded in the background and the scene "Menu" loaded. The menu's
/// "ButtonClickSound" object is there, as the scenes provide it.
class FrontendWorld : public pv::test::TestWorld {
public:
    FrontendWorld() : TestWorld({.dataFolder = std::string(PVGAME_TEST_DIR) + "/frontend/fixtures"}) {
        std::string error;
        if (!engine.Scenes().LoadNow("Menu", error)) throw std::runtime_error(error);
        engine.CreateObject("ButtonClickSound").Add<pv::AudioSource>().clip = clickClip.get();
    }

    /// A new object of the world (this hides the world's look-up by name).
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
        for (std::size_t i = eventMark; i < names.size(); ++i)
            out.push_back(names[i].substr(std::string("level_started_").size()));
        return out;
    }
    void Mark() { eventMark = analytics.Names().size(); }
    void RunSeconds(double seconds) { Seconds(seconds); }

    std::unique_ptr<pv::AudioClip> clickClip = pv::AudioClip::Make("click", 0.2f);
    pv::Application& application = *engine.Service<pv::Application>();
    std::size_t eventMark = 0;
    std::map<std::string, pv::Ref<pv::GameObject>> made;
};
