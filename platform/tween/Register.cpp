/*
 * Adds a TweenManager unless the engine already has one, so a repeated call keeps the first with
 * its tweens.
 */
#include "platform/tween/Register.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/tween/TweenManager.h"

namespace pv {

void InstallTweenServices(Engine& engine) {
    if (engine.Service<TweenManager>()) return;
    engine.AddService(std::make_unique<TweenManager>(engine));
}

} // namespace pv
