/*
 * Turns each co_await into a record in the coroutine's promise: the kind of wait, its end and the
 * frame it was set in. The runner reads that record to decide when to resume. The promise's engine
 * must be set before the coroutine runs, since the clock comes from there.
 */
#include "platform/engine/time/Routine.h"

#include "platform/engine/Engine.h"

namespace pv {

namespace {
const Clock& ClockOf(Engine* engine) { return engine->GetClock(); }
} // namespace

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::Scaled;
    until = ClockOf(engine).Time() + w.seconds;
    setFrame = ClockOf(engine).FrameCount();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = WaitKind::Real;
    until = ClockOf(engine).UnscaledTime() + w.seconds;
    setFrame = ClockOf(engine).FrameCount();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    setFrame = ClockOf(engine).FrameCount();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    ready = std::move(w.ready);
    setFrame = ClockOf(engine).FrameCount();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& awaited) {
    // The awaited routine runs at once to its first wait, as when started on its own; this one
    // goes on after it ends.
    Handle h = awaited.Release();
    if (!h) return {true, nullptr};
    h.promise().engine = engine;
    h.resume();
    if (h.done()) {
        // Copied out first, because destroying the frame destroys the promise that holds it.
        std::exception_ptr failure = h.promise().error;
        h.destroy();
        return {true, failure};
    }
    // From here this promise owns the child's frame; the runner steps the child, not this wait.
    child = h;
    wait = WaitKind::None;
    setFrame = ClockOf(engine).FrameCount();
    return {};
}

} // namespace pv
