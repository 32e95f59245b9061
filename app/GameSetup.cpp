#include "app/GameSetup.h"

#include <memory>

#include "app/RunSettings.h"
#include "app/ScenarioProbe.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Register.h"
#include "platform/engine/render/Register.h"
#include "platform/kit/RegisterKitClasses.h"
#include "platform/services/EmbeddedAnalyticsService.h"
#include "platform/services/EmbeddedPushService.h"
#include "platform/tween/Register.h"
#include "platform/ui/Register.h"

namespace pv::app {

void GameSetup::RegisterClasses(Engine& engine) {
    ClassDB& classes = engine.Classes();
    RegisterUiClasses(classes);
    RegisterPhysicsClasses(classes);
    RegisterKitClasses(classes);
    RegisterMediaClasses(classes);
    ScenarioProbe::Register(classes);
}

void GameSetup::InstallServices(Engine& engine, const RunSettings& settings) {
    InstallPhysics(engine);
    InstallMedia(engine);
    auto& push = engine.AddService(std::make_unique<EmbeddedPushService>(engine));
    engine.ExposeService<PushService>(push);
    auto& analytics = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, settings.userDir));
    engine.ExposeService<AnalyticsService>(analytics);
    InstallTweenServices(engine);
    InstallUiServices(engine);
}

} // namespace pv::app
