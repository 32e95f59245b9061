#include "app/GameSetup.h"

#include <memory>
#include <utility>

#include "ads/AGameUtils.h"
#include "ads/Register.h"
#include "app/scenario/Register.h"
#include "app/scenario/RunSettings.h"
#include "combat/Register.h"
#include "core/Register.h"
#include "core/camera/Register.h"
#include "core/state/PlayHooks.h"
#include "core/state/Register.h"
#include "frontend/Register.h"
#include "graphs/Register.h"
#include "missions/Register.h"
#include "platform/engine/Engine.h"
#include "platform/engine/animation/Register.h"
#include "platform/engine/audio/Register.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/engine/physics/Register.h"
#include "platform/engine/render/Register.h"
#include "platform/kit/KitHooks.h"
#include "platform/kit/KitService.h"
#include "platform/kit/Register.h"
#include "platform/scripting/Register.h"
#include "platform/services/DefaultServices.h"
#include "platform/services/EmbeddedAdMediationService.h"
#include "platform/services/EmbeddedAnalyticsService.h"
#include "platform/services/EmbeddedPushService.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "platform/services/ServiceSettings.h"
#include "platform/tween/Register.h"
#include "platform/ui/Register.h"

namespace pv::app {

// Every folder's entry, bottom-up along the layers. Each one registers what it builds on first, so
// the order only decides where a folder's classes stand in the list; calling one twice is harmless.
void GameSetup::RegisterClasses(Engine& engine) {
    ClassDB& classes = engine.Classes();
    RegisterPhysicsClasses(classes);
    RegisterAudioClasses(classes);
    RegisterRenderClasses(classes);
    RegisterAnimationClasses(classes);
    RegisterUiClasses(classes);
    RegisterKitClasses(classes);
    RegisterScriptingClasses(classes);
    RegisterStateClasses(classes);
    RegisterCameraClasses(classes);
    RegisterMissionsClasses(classes);
    RegisterAdsClasses(classes);
    RegisterCoreClasses(classes);
    RegisterFrontendClasses(classes);
    RegisterCombatClasses(classes);
    RegisterGraphsClasses(classes);
    RegisterScenarioClasses(classes);
}

void GameSetup::InstallServices(Engine& engine, const RunSettings& settings, ServiceDoubles doubles,
                                SetupOverrides overrides) {
    // Input comes first among these, so that each frame's sample precedes everything else.
    InstallDefaultServices(engine, ServiceSettingsOf(settings, doubles, overrides));
    // The ad layer's build settings (pass phrase, probe address) ship with the assets.
    AGameUtils::LoadBuildSettings(engine);
    InstallPhysics(engine);
    InstallMedia(engine);
    auto& push = engine.AddService(std::make_unique<EmbeddedPushService>(engine));
    engine.ExposeService<PushService>(push);
    InstallAnalytics(engine, settings, doubles);
    InstallAds(engine, std::move(overrides.adPlacements));
    InstallTweenServices(engine);
    InstallUiServices(engine);
    InstallKitHooks(engine);
    InstallPlayHooks(engine);
}

void GameSetup::InstallAds(Engine& engine, std::optional<AdPlacements> placements) {
    if (!placements) {
        EmbeddedAdMediationService::Install(
            engine, EmbeddedAdMediationService::PlacementsFileIn(engine.Service<FileSystem>()->StreamingAssetsPath()));
        return;
    }
    auto& service = engine.AddService(std::make_unique<EmbeddedAdMediationService>(engine, std::move(*placements)));
    engine.ExposeService<AdMediationService>(service);
}

void GameSetup::InstallAnalytics(Engine& engine, const RunSettings& settings, ServiceDoubles doubles) {
    if (doubles == ServiceDoubles::Recording) {
        engine.ExposeService<AnalyticsService>(engine.AddService(std::make_unique<RecordingAnalyticsService>()));
        return;
    }
    auto& analytics = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, settings.userDir));
    engine.ExposeService<AnalyticsService>(analytics);
}

ServiceSettings GameSetup::ServiceSettingsOf(const RunSettings& settings, ServiceDoubles doubles,
                                             const SetupOverrides& overrides) {
    ServiceSettings services;
    services.userDir = settings.userDir;
    services.dataDir = settings.dataDir;
    services.platform = settings.platform;
    services.deviceProfile = settings.device;
    services.openUrls = settings.openUrls;
    services.recordingDoubles = doubles == ServiceDoubles::Recording;
    // Headless and in the window alike, answers arrive in the frame after their request, so a run
    // repeats frame for frame and a session recorded in the window replays headless.
    services.http.settleEachFrame = true;
    services.device = overrides.device;
    if (overrides.networkHttp) {
        services.networkHttp = true;
        services.http = *overrides.networkHttp;
    }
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
