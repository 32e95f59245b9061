/*
 * Decides whether the game is in play from the clock, the player controller and the manager, asked
 * afresh on each call. A missing controller means no; a missing manager does not.
 */
#include "app/player/PlayState.h"

#include "core/GameManager_KX7.h"
#include "platform/engine/Engine.h"
#include "platform/kit/PlayerController.h"

namespace pv::app {

bool PlayState::IsPlaying(const Engine& engine) {
    if (engine.GetClock().TimeScale() <= 0) return false;
    const PlayerController* controller = engine.FindComponent<PlayerController>();
    if (!controller || !controller->IsActiveAndEnabled() || !controller->useInput) return false;
    const GameManager_KX7* manager = GameManager_KX7::instance.Get();
    return !manager || manager->State == GameStates::Start;
}

} // namespace pv::app
