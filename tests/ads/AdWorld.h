#pragma once
#include <string>
#include <vector>

#include "ads/BackToMainMenuAd.h"
#include "ads/HalvardAds.h"
#include "ads/Register.h"
#include "ads/RewardedVideo.h"
#include "platform/engine/net/UrlOpener.h"
#include "platform/engine/store/RecordingPrefsStore.h"
#include "platform/services/EmbeddedAdMediationService.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "tests/support/TestWorld.h"

/// Clears the ad layer's process-wide flags before the world is built, as at process start.
struct ClearedAdFlags {
    ClearedAdFlags() {
        BackToMainMenuAd::isBack = false;
        RewardedVideo::isReward = false;
    }
};

/// The shared test world with the embedded ad service on a given dashboard.
class AdWorld : private ClearedAdFlags, public pv::test::TestWorld {
public:
    explicit AdWorld(pv::AdPlacements placements = EveryFormat())
        : TestWorld({.adPlacements = std::move(placements)}) {}

    /// Placements 0 to 4 fill every format after 0.5 s; videos play 1 s.
    static pv::AdPlacements EveryFormat() {
        pv::AdPlacements table;
        for (int i = 0; i <= 4; ++i) table.placements[i] = {.formats = 0x1f, .fillDelay = 0.5, .showSeconds = 1};
        return table;
    }

    /// A facade on an object named "HalvardAds", started (it has initialised the service).
    HalvardAds& AddFacade() {
        HalvardAds& facade = engine.CreateObject("HalvardAds").Add<HalvardAds>();
        engine.RunFrame();
        return facade;
    }

    /// An inactive object carrying T, so that the test decides when it is enabled.
    template <class T>
    T& AddInactive(const std::string& name) {
        pv::GameObject& object = engine.CreateObject(name);
        object.Deactivate();
        return object.Add<T>();
    }

    void Mark() {
        callMark = ads.Calls().size();
        logMark = engine.GetLog().Count();
    }
    /// The ad calls since the mark, as `expect ad` shows them.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (std::size_t i = callMark; i < ads.Calls().size(); ++i) out.push_back(ads.Calls()[i].Text());
        return out;
    }
    std::vector<std::string> LogLines() {
        std::vector<std::string> out;
        for (std::size_t i = logMark; i < engine.GetLog().Count(); ++i) out.push_back(engine.GetLog().Lines()[i].text);
        return out;
    }
    void RunSeconds(double seconds) { Seconds(seconds); }

    pv::EmbeddedAdMediationService& ads = *engine.Service<pv::EmbeddedAdMediationService>();
    pv::UrlOpener& urls = *engine.Service<pv::UrlOpener>();
    std::size_t callMark = 0;
    std::size_t logMark = 0;
};
