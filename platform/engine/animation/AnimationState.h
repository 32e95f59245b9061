#pragma once
#include <string>

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/object/Ref.h"

namespace pv {

/// One clip in an animation player: where it is (time, seconds), how fast and which way it runs
/// (speed; negative plays backwards) and what it does at its ends.
class AnimationState {
public:
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    float time = 0;
    WrapMode wrapMode = WrapMode::Default; ///< Default: the clip's own
    float weight = 1;

    float Length() const { return clip ? clip->length : 0; }
    /// time over length (0 for an empty clip).
    float NormalizedTime() const;
    void SetNormalizedTime(float t) { time = t * Length(); }
    bool IsPlaying() const { return playing_; }
    /// The wrap mode in force: this state's, else the clip's, else Once.
    WrapMode EffectiveWrapMode() const;

private:
    friend class Animation;
    /// Advances time by seconds x speed and applies the wrap mode; stops at the end of a Once clip.
    void Advance(float seconds);
    bool playing_ = false;
};

} // namespace pv
