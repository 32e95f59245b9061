#include "ads/NativePanel.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/services/AnalyticsService.h"

namespace {
constexpr float kCrossDelaySeconds = 5;
} // namespace

void NativePanel::Bind(pv::ClassBuilder<NativePanel>& c) { c.Field("Cross", &NativePanel::Cross); }

void NativePanel::OnEnable() { StartRoutine(ShowCrossLater()); }

void NativePanel::OnDisable() { Cross->Deactivate(); }

pv::Routine NativePanel::ShowCrossLater() {
    co_await pv::WaitSeconds{kCrossDelaySeconds};
    // A panel without its close button or analytics still shows its ad: nothing here may fail it.
    try {
        Cross->Activate();
        const std::string scene = std::to_string(GetEngine().Scenes().ActiveBuildIndex());
        pv::Required(GetEngine().Service<pv::AnalyticsService>(), "the analytics service")
            .LogEvent("NativeAd_OnScene" + scene);
    } catch (...) {
    }
}
