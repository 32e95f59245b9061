#pragma once
#include <functional>
#include <string>

#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"
#include "platform/tween/Ease.h"

namespace pv {

class Engine;

/// How a tween repeats: each loop from the start again, or each loop back from where the last ended.
enum class LoopType { Restart, Yoyo };

/// What a tween animates. The start value is read when the tween starts (after its delay); then
/// every update writes the value at a fraction of the way from start to end.
struct TweenTarget {
    Ref<Object> component;  ///< the animated component: the tween ends when it is gone
    Ref<GameObject> object; ///< its object: the tween ends when it is destroyed
    std::function<void()> captureStart;
    std::function<void(float fraction)> apply;
    std::string description; ///< for error lines: "fill amount of 'Circle'"
};

/// One running animation of a value, owned by the TweenManager. Set it up right after creation:
///
///     tweens.ToFillAmount(circle, 0, 1.5f)->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo)
///         .OnStepComplete([&] { ... });
///
/// Time is the scaled game time elapsed since the tween was made (so a tween made during a frame
/// first moves in the next one). Callbacks run under the engine's catch.
class Tween {
public:
    Tween(TweenTarget target, float duration, double now);
    // Always reached through the manager's shared handle; a copy would animate nothing.
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// Seconds of scaled time before it starts (and reads its start value).
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    /// Number of loops, -1 for endless (0 counts as 1).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Called each time one loop completes, the last one included.
    Tween& OnStepComplete(std::function<void()> callback);
    /// Called once when the last loop completes; never for endless tweens or killed ones.
    Tween& OnComplete(std::function<void()> callback);
    /// The tween also ends when this object is destroyed (the object that started it).
    Tween& SetOwner(GameObject& owner);

    void Pause();
    void Play();
    /// Stops it where it is; no further callbacks.
    void Kill();

    bool IsPlaying() const { return state_ == State::Running; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsComplete() const { return state_ == State::Complete; }
    bool IsKilled() const { return state_ == State::Killed; }
    /// Neither complete nor killed: the manager still updates it.
    bool IsAlive() const { return state_ == State::Running || state_ == State::Paused; }
    int CompletedLoops() const { return completedLoops_; }
    /// True when this tween animates, or was started by, the object.
    bool Involves(const GameObject& object) const;

    /// Advances to scaled time `now`; called by the manager once per frame.
    void Update(double now, Engine& engine);

private:
    enum class State { Running, Paused, Complete, Killed };

    bool TargetsAlive() const;
    void Advance(Engine& engine);
    void ApplyAt(double position);
    void ApplyLoopEnd(int loop);
    bool IsForward(int loop) const { return loopType_ == LoopType::Restart || loop % 2 == 0; }
    void Call(std::function<void()> callback, const char* which, Engine& engine) const;

    TweenTarget target_;
    Ref<GameObject> owner_;
    bool hasOwner_ = false;
    double duration_;
    double delayLeft_ = 0;
    double position_ = 0; ///< seconds since the start, after the delay
    double lastTime_;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    int completedLoops_ = 0;
    bool started_ = false;
    State state_ = State::Running;
    std::function<void()> onStepComplete_;
    std::function<void()> onComplete_;
};

} // namespace pv
