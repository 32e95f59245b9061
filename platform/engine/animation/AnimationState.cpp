/*
 * Works out where a clip stands after a step of time and whether it goes on playing.
 */
#include "platform/engine/animation/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace pv {

float AnimationState::NormalizedTime() const {
    const float length = Length();
    return length > 0 ? time / length : 0;
}

WrapMode AnimationState::EffectiveWrapMode() const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (clip && clip->wrapMode != WrapMode::Default) return clip->wrapMode;
    return WrapMode::Once;
}

void AnimationState::Advance(float seconds) {
    if (!playing_) return;
    const float length = Length();
    // The wrap mode corrects this afterwards: in a Once clip of length 2, time 1.9 plus 0.2
    // seconds at speed 1 gives 2.1, which is set back to 2 and stops.
    time += seconds * speed;
    switch (EffectiveWrapMode()) {
    case WrapMode::Loop:
    case WrapMode::PingPong:
        // Time runs on without bound; the pose is sampled from it modulo the length.
        return;
    // Holds at the end but stays marked as playing.
    case WrapMode::ClampForever: time = std::clamp(time, 0.0f, length); return;
    case WrapMode::Default:
    case WrapMode::Once:
        if (speed >= 0 && time >= length) {
            time = length;
            playing_ = false;
        } else if (speed < 0 && time <= 0) {
            time = 0;
            playing_ = false;
        }
        return;
    }
}

} // namespace pv
