#include "app/GameSetup.h"

#include <memory>

#include "app/RunSettings.h"
#include "app/ScenarioProbe.h"
#include "combat/RegisterCombatClasses.h"
#include "core/Register.h"
#include "missions/RegisterMissionClasses.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Register.h"
#include "platform/engine/render/Register.h"
#include "platform/kit/KitHooks.h"
#include "platform/kit/KitService.h"
#include "platform/kit/RegisterKitClasses.h"
#include "ads/RegisterAnalytics.h"
#include "platform/services/DefaultServices.h"
#include "platform/services/EmbeddedAnalyticsService.h"
#include "platform/services/EmbeddedPushService.h"
#include "platform/services/ServiceSettings.h"
#include "platform/tween/Register.h"
#include "platform/ui/Register.h"

namespace pv::app {

void GameSetup::RegisterClasses(Engine& engine) {
    ClassDB& classes = engine.Classes();
    RegisterUiClasses(classes);
    RegisterPhysicsClasses(classes);
    RegisterKitClasses(classes);
    RegisterCombatClasses(classes);
    RegisterMediaClasses(classes);
    RegisterCoreClasses(classes);
    RegisterMissionClasses(classes);
    RegisterAdsAnalyticsClasses(classes);
    ScenarioProbe::Register(classes);
}

void GameSetup::InstallServices(Engine& engine, const RunSettings& settings) {
    // Input comes first among these, so that each frame's sample precedes everything else.
    InstallDefaultServices(engine, ServiceSettingsOf(settings));
    InstallPhysics(engine);
    InstallMedia(engine);
    auto& push = engine.AddService(std::make_unique<EmbeddedPushService>(engine));
    engine.ExposeService<PushService>(push);
    auto& analytics = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, settings.userDir));
    engine.ExposeService<AnalyticsService>(analytics);
    InstallTweenServices(engine);
    InstallUiServices(engine);
    InstallKitHooks(engine);
}

ServiceSettings GameSetup::ServiceSettingsOf(const RunSettings& settings) {
    ServiceSettings services;
    services.userDir = settings.userDir;
    services.dataDir = settings.dataDir;
    services.platform = settings.platform;
    services.deviceProfile = settings.device;
    services.openUrls = settings.openUrls;
    // Headless and in the window alike, answers arrive in the frame after their request, so a run
    // repeats frame for frame and a session recorded in the window replays headless.
    services.http.settleEachFrame = true;
    return services;
}

// The kit reports to the game through hooks; each subsystem fills the ones it answers.
void GameSetup::InstallKitHooks(Engine& engine) {
    KitHooks hooks;
    AddCoreKitHooks(hooks);
    AddMissionKitHooks(hooks);
    KitService::InstallHooks(engine, std::move(hooks));
}

} // namespace pv::app
