#pragma once
#include <string>
#include <vector>

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/AnimationState.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

/// The simple animation player: clips in authored order, each with its own state. Playing one
/// clip stops the others. Play keeps a state's time, so a clip can be started from any point: set
/// speed -1 and time to the length and it plays backwards to 0. A clip that already reached its
/// end in the direction it plays starts again from the other end. Time advances in scaled time,
/// after the per-frame steps (see AnimationSystem).
class Animation final : public Behaviour {
public:
    ~Animation() override;

    Ref<AnimationClip> clip;               ///< the default clip
    std::vector<Ref<AnimationClip>> clips; ///< every clip, in order
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default; ///< applied to every state that keeps Default

    /// Plays the default clip (false without one).
    bool Play();
    /// Plays the clip of that name (false, and nothing changes, without one).
    bool Play(const std::string& name);
    void PlayByName(std::string name) { Play(name); }
    /// Stops every clip and rewinds them.
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;
    /// The state of a clip by name, or null.
    AnimationState* State(const std::string& name);
    const AnimationState* State(const std::string& name) const;
    AnimationState* operator[](const std::string& name) { return State(name); }
    /// Names of the clips, in order.
    std::vector<std::string> ClipNames() const;
    /// The name of the clip that plays (the first one, if several do); empty when none.
    std::string PlayingClip() const;
    /// The speed of the playing clip (negative: backwards); 0 when none plays.
    float PlayingSpeed() const;
    void SetPlayingSpeed(float speed);
    int ClipCount() const;
    /// Adds a clip under a name (replacing a clip of the same name).
    void AddClip(Ref<AnimationClip> newClip, std::string name);

    /// Moves every playing clip on by seconds of game time.
    void Advance(float seconds);

    static void Bind(ClassBuilder<Animation>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The states, built from the authored clips on first use.
    std::vector<AnimationState>& States() const;
    mutable std::vector<AnimationState> states_;
    mutable bool built_ = false;
    bool registered_ = false; ///< with the AnimationSystem
};

} // namespace pv
