#include "app/GameSetup.h"

#include <filesystem>
#include <memory>

#include "app/RunSettings.h"
#include "app/ScenarioProbe.h"
#include "combat/RegisterCombatClasses.h"
#include "core/Register.h"
#include "missions/RegisterMissionClasses.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SqlitePrefsStore.h"
#include "platform/engine/physics/Register.h"
#include "platform/engine/render/Register.h"
#include "platform/kit/KitHooks.h"
#include "platform/kit/KitService.h"
#include "platform/kit/RegisterKitClasses.h"
#include "platform/services/EmbeddedAnalyticsService.h"
#include "platform/services/EmbeddedPushService.h"
#include "platform/tween/Register.h"
#include "platform/ui/Register.h"

namespace pv::app {

namespace {
constexpr const char* kPrefsFile = "prefs.sqlite";
} // namespace

void GameSetup::RegisterClasses(Engine& engine) {
    ClassDB& classes = engine.Classes();
    RegisterUiClasses(classes);
    RegisterPhysicsClasses(classes);
    RegisterKitClasses(classes);
    RegisterCombatClasses(classes);
    RegisterMediaClasses(classes);
    RegisterCoreClasses(classes);
    RegisterMissionClasses(classes);
    ScenarioProbe::Register(classes);
}

void GameSetup::InstallServices(Engine& engine, const RunSettings& settings) {
    // Input first: each frame's sample comes before anything else of the frame reads it.
    engine.AddService(std::make_unique<Input>(engine.GetClock()));
    auto& prefs = engine.AddService(
        std::make_unique<SqlitePrefsStore>(engine.GetLog(), std::filesystem::path(settings.userDir) / kPrefsFile));
    engine.ExposeService<PrefsStore>(prefs);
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

// The kit reports to the game through hooks; each subsystem fills the ones it answers.
void GameSetup::InstallKitHooks(Engine& engine) {
    KitHooks hooks;
    AddCoreKitHooks(hooks);
    AddMissionKitHooks(hooks);
    KitService::InstallHooks(engine, std::move(hooks));
}

} // namespace pv::app
