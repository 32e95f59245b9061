#include "core/state/PlayHooks.h"

#include <memory>
#include <utility>

#include "platform/engine/Engine.h"

PlayHooksService& PlayHooksService::Of(pv::Engine& engine) {
    if (PlayHooksService* existing = engine.Service<PlayHooksService>()) return *existing;
    return engine.AddService(std::make_unique<PlayHooksService>());
}

void PlayHooksService::Install(pv::Engine& engine, PlayHooks newHooks) { Of(engine).hooks = std::move(newHooks); }

// The callers only look the service up: they run inside the frame, where adding a service could
// happen in the middle of the engine's walk over its services.

void PlayHooksService::SuccessAfter(pv::Engine& engine, bool noNext) {
    const PlayHooksService* service = engine.Service<PlayHooksService>();
    if (service && service->hooks.successAfter) service->hooks.successAfter(noNext);
}

void PlayHooksService::StartPlay(pv::Engine& engine) {
    const PlayHooksService* service = engine.Service<PlayHooksService>();
    if (service && service->hooks.startPlay) service->hooks.startPlay();
}

void PlayHooksService::SetPlayButtonActive(pv::Engine& engine, bool active) {
    const PlayHooksService* service = engine.Service<PlayHooksService>();
    if (service && service->hooks.setPlayButtonActive) service->hooks.setPlayButtonActive(engine, active);
}
