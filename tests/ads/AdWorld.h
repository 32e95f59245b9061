#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/BackToMainMenuAd.h"
#include "ads/HalvardAds.h"
#include "ads/Register.h"
#include "ads/RewardedVideo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/net/UrlOpener.h"
#include "platform/engine/store/RecordingPrefsStore.h"
#include "platform/services/EmbeddedAdMediationService.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "platform/ui/Register.h"

/// An engine with the embedded ad service on a given dashboard, a memory store, recorded
/// analytics and URLs, and the ad classes. The ad layer's process-wide flags start cleared.
class AdWorld {
public:
    explicit AdWorld(pv::AdPlacements placements = EveryFormat())
        : ads(engine.AddService(std::make_unique<pv::EmbeddedAdMediationService>(engine, std::move(placements)))),
          store(engine.AddService(std::make_unique<pv::RecordingPrefsStore>())),
          analytics(engine.AddService(std::make_unique<pv::RecordingAnalyticsService>())),
          urls(engine.AddService(std::make_unique<pv::UrlOpener>(engine.GetClock(), engine.GetLog(), false))) {
        engine.ExposeService<pv::AdMediationService>(ads);
        engine.ExposeService<pv::PrefsStore>(store);
        engine.ExposeService<pv::AnalyticsService>(analytics);
        pv::RegisterUiClasses(engine.Classes());
        RegisterAdsClasses(engine.Classes());
    }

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
    void RunSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.RunFrame();
    }

    struct ClearFlags {
        ClearFlags() {
            BackToMainMenuAd::isBack = false;
            RewardedVideo::isReward = false;
        }
    } clearFlags;
    pv::Engine engine;
    pv::EmbeddedAdMediationService& ads;
    pv::RecordingPrefsStore& store;
    pv::RecordingAnalyticsService& analytics;
    pv::UrlOpener& urls;
    std::size_t callMark = 0;
    std::size_t logMark = 0;
};
