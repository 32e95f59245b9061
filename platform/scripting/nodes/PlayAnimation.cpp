/*
 * Starts a clip on the targets that have it and later reports its end. In remembers one target and
 * the clip name, and Update polls that pair until the clip no longer plays, then raises Finished
 * once.
 */
#include "platform/scripting/nodes/PlayAnimation.h"

#include "platform/engine/animation/Animation.h"

namespace pv {

void PlayAnimation::In() {
    playing_ = {};
    for (const Ref<GameObject>& target : Target) {
        const GameObject* object = target.Get();
        pv::Animation* player = object ? object->Get<pv::Animation>() : nullptr;
        AnimationState* state = player ? player->State(Animation) : nullptr;
        if (!state) continue; // no such clip: skipped silently
        // Overwritten per target, so the last one that has the clip decides when Finished is
        // raised.
        playing_ = target;
        clip_ = Animation;
        state->speed = SpeedFactor == 0 ? 1 : SpeedFactor;
        if (SpeedFactor < 0) state->time = state->Length();
        if (AnimationWrapMode != WrapMode::Default) state->wrapMode = AnimationWrapMode;
        if (StopOtherAnimations) player->Stop();
        player->Play(Animation);
    }
}

void PlayAnimation::Update() {
    const GameObject* object = playing_.Get();
    if (!object) return;
    const pv::Animation* player = object->Get<pv::Animation>();
    if (player && player->IsPlaying(clip_)) return;
    // Cleared before the raise, so a listener that calls In again keeps its newly tracked target.
    playing_ = {};
    Finished.Raise();
}

} // namespace pv
