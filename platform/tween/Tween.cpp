/*
 * Drives one tween: Update turns the time since its last call into delay and then position,
 * Advance completes every loop the position has passed, and ApplyAt writes the value inside the
 * current loop. position_ grows across all loops, and completedLoops_ tells which stretch of it is
 * current. Complete and Killed are final, as no method leaves them.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/engine/Engine.h"

namespace pv {

namespace {
// Frame times add up in binary fractions; a loop boundary reached within this is reached.
constexpr double kTimeTolerance = 1e-6;

bool IsAliveObject(const Ref<GameObject>& object) { return object && !object->IsBeingDestroyed(); }
} // namespace

Tween::Tween(TweenTarget target, float duration, double now)
    : target_(std::move(target)), duration_(std::max(0.0f, duration)), lastTime_(now) {}

Tween& Tween::SetDelay(float seconds) {
    delayLeft_ = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    loops_ = count < 0 ? -1 : std::max(1, count);
    loopType_ = type;
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    onStepComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::SetOwner(GameObject& owner) {
    owner_ = owner;
    // Tells an owner that is gone, which ends the tween, from one that was never set, which does
    // not matter.
    hasOwner_ = true;
    return *this;
}

void Tween::Pause() {
    if (state_ == State::Running) state_ = State::Paused;
}

void Tween::Play() {
    if (state_ == State::Paused) state_ = State::Running;
}

void Tween::Kill() {
    if (IsAlive()) state_ = State::Killed;
}

bool Tween::Involves(const GameObject& object) const {
    return target_.object == &object || (hasOwner_ && owner_ == &object);
}

bool Tween::TargetsAlive() const {
    return target_.component && IsAliveObject(target_.object) && (!hasOwner_ || IsAliveObject(owner_));
}

void Tween::Update(double now, Engine& engine) {
    double delta = now - lastTime_;
    // Moved on before the early returns, so time spent paused is dropped and Play resumes from the
    // same position.
    lastTime_ = now;
    if (IsAlive() && !TargetsAlive()) state_ = State::Killed;
    if (state_ != State::Running) return;
    if (delayLeft_ > 0) {
        if (delta + kTimeTolerance < delayLeft_) {
            delayLeft_ -= delta;
            return;
        }
        // Time beyond the delay counts towards the first loop: with 0.1 left and a delta of 0.25,
        // 0.15 goes into position_.
        delta -= delayLeft_;
        delayLeft_ = 0;
    }
    if (!started_) {
        started_ = true;
        target_.captureStart();
    }
    position_ += delta;
    Advance(engine);
}

void Tween::Advance(Engine& engine) {
    // One long frame can finish several loops: at duration 0.5 and position 1.2, an endless tween
    // completes two here and is then applied 0.2 into the third.
    while (position_ + kTimeTolerance >= (completedLoops_ + 1) * duration_) {
        ApplyLoopEnd(completedLoops_);
        ++completedLoops_;
        Call(onStepComplete_, "step", engine);
        // The step callback may have killed the tween, and then the completion callback must not
        // follow.
        if (state_ == State::Killed) return;
        if (loops_ >= 0 && completedLoops_ >= loops_) {
            // Set before the callback, so IsComplete is already true inside it and a Kill there
            // changes nothing.
            state_ = State::Complete;
            Call(onComplete_, "completion", engine);
            return;
        }
        // A zero-length loop would never let time pass: one per update.
        if (state_ == State::Paused || duration_ <= 0) return;
    }
    ApplyAt(position_);
}

void Tween::ApplyAt(double position) {
    const int loop = completedLoops_;
    // A delay that ended within the tolerance can leave the position just below 0, which the clamp
    // evens out. A zero duration does not get here, as Advance returns from its loop first.
    const double local = std::clamp((position - loop * duration_) / duration_, 0.0, 1.0);
    const float progress = static_cast<float>(IsForward(loop) ? local : 1 - local);
    target_.apply(Evaluate(ease_, progress));
}

// Writes the exact end, free of curve rounding. With Yoyo, loop 0 ends at 1 and loop 1 at 0.
void Tween::ApplyLoopEnd(int loop) { target_.apply(IsForward(loop) ? 1.0f : 0.0f); }

// Takes its own copy: a callback may replace itself on this tween while it runs.
void Tween::Call(std::function<void()> callback, const char* which, Engine& engine) const {
    if (!callback) return;
    engine.Guard(fmt::format("tween {} callback, {}", which, target_.description), callback);
}

} // namespace pv
