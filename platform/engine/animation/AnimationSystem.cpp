/*
 * Passes the clock's frame time to each registered player and skips frames without any; players
 * are listed once, by raw pointer, so they must be removed before they are destroyed.
 */
#include "platform/engine/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/animation/Animation.h"

namespace pv {

void AnimationSystem::OnAfterFrameSteps() {
    const float seconds = engine_.GetClock().DeltaTime();
    if (seconds <= 0) return;
    for (Animation* player : players_) player->Advance(seconds);
}

void AnimationSystem::Add(Animation& player) {
    if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void AnimationSystem::Remove(Animation& player) { std::erase(players_, &player); }

} // namespace pv
