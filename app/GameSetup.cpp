#include "app/GameSetup.h"

#include <memory>

#include "app/scenario/RunSettings.h"
#include "app/scenario/ScenarioProbe.h"
#include "combat/RegisterCombatClasses.h"
#include "graphs/Register.h"
#include "platform/scripting/Register.h"
#include "core/Register.h"
#include "core/state/PlayHooks.h"
#include "missions/RegisterMissionClasses.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Register.h"
#include "platform/engine/render/Register.h"
#include "platform/kit/KitHooks.h"
#include "platform/kit/KitService.h"
#include "platform/kit/RegisterKitClasses.h"
#include "ads/AGameUtils.h"
#include "ads/RegisterAds.h"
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
    RegisterScriptingClasses(classes);
    RegisterGraphsClasses(classes);
    RegisterMediaClasses(classes);
    RegisterCoreClasses(classes);
    RegisterMissionClasses(classes);
    RegisterAdsAnalyticsClasses(classes);
    RegisterAdsClasses(classes);
    ScenarioProbe::Register(classes);
}

void GameSetup::InstallServices(Engine& engine, const RunSettings& settings) {
    // Input comes first among these, so that each frame's sample precedes everything else.
    InstallDefaultServices(engine, ServiceSettingsOf(settings));
    // The ad layer's build settings (pass phrase, probe address) ship with the assets.
    AGameUtils::LoadBuildSettings(engine);
    InstallPhysics(engine);
    InstallMedia(engine);
    auto& push = engine.AddService(std::make_unique<EmbeddedPushService>(engine));
    engine.ExposeService<PushService>(push);
    auto& analytics = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, settings.userDir));
    engine.ExposeService<AnalyticsService>(analytics);
    InstallTweenServices(engine);
    InstallUiServices(engine);
    InstallKitHooks(engine);
    InstallPlayHooks(engine);
}

ServiceSettings GameSetup::ServiceSettingsOf(const RunSettings& settings) {
    ServiceSettings services;
    services.userDir = settings.userDir;
    services.dataDir = settings.dataDir;
    services.platform = settings.platform;
    services.deviceProfile = settings.device;
    services.openUrls = settings.openUrls;
    // Every run of this build is headless (the desktop player comes later): answers arrive in the
    // frame after their request, so a run repeats frame for frame.
    services.http.settleEachFrame = true;
    return services;
}

// The kit reports to the game through hooks; each subsystem fills the ones it answers.
void GameSetup::InstallKitHooks(Engine& engine) {
    KitHooks hooks;
    AddCoreKitHooks(hooks);
    AddMissionKitHooks(hooks);
    AddCombatKitHooks(hooks);
    KitService::InstallHooks(engine, std::move(hooks));
}

// The missions and the cameras reach the gameplay manager above them through the play hooks.
void GameSetup::InstallPlayHooks(Engine& engine) {
    PlayHooks hooks;
    AddCorePlayHooks(hooks);
    PlayHooksService::Install(engine, std::move(hooks));
}

} // namespace pv::app
