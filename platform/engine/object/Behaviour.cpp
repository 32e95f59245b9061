/*
 * Turns a behaviour's calls into requests to the engine's delayed-call and routine services, keyed
 * by the behaviour's handle. Names are resolved through the class's bound methods when the call is
 * made, so an unknown one is warned about at once and nothing is queued.
 */
#include "platform/engine/object/Behaviour.h"

#include <fmt/format.h>

#include "platform/engine/Engine.h"

namespace pv {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Stored before the engine is told, so that IsSwitchedOn() already gives the new value there.
    enabled_ = enabled;
    GetEngine().OnEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && GetGameObject().IsActiveInHierarchy() && !GetGameObject().IsBeingDestroyed();
}

void Behaviour::CallLater(std::string_view operation, float seconds) { CallRepeating(operation, seconds, 0); }

void Behaviour::CallRepeating(std::string_view operation, float delay, float interval) {
    Engine& engine = GetEngine();
    const MethodInfo* method = Class().FindMethod(operation, Value{});
    if (!method) {
        engine.GetLog().Warning(
            fmt::format("Trying to call {}.{} later, but {} has no such operation; nothing will run", Class().name,
                        operation, Class().name));
        return;
    }
    // A negative delay counts as zero: at time 12, a delay of 2.5 is due at 14.5 and one of -1 at
    // 12. CallLater passes interval 0 for a single call.
    engine.Delayed().Schedule(GetHandle(), *method, engine.GetClock().Time() + std::max(0.0f, delay), interval);
}

void Behaviour::CancelCall(std::string_view operation) { GetEngine().Delayed().Cancel(GetHandle(), operation); }
void Behaviour::CancelCalls() { GetEngine().Delayed().CancelAll(GetHandle()); }
bool Behaviour::IsCallPending(std::string_view operation) const {
    return GetEngine().Delayed().IsPending(GetHandle(), operation);
}
bool Behaviour::IsCallPending() const { return GetEngine().Delayed().IsPending(GetHandle()); }

RoutineId Behaviour::StartRoutine(Routine routine) {
    Engine& engine = GetEngine();
    // Only the object's activity is tested, so a disabled behaviour on an active object can still
    // start routines.
    if (!GetGameObject().IsActiveInHierarchy()) {
        engine.GetLog().Warning(
            fmt::format("Routine couldn't be started because the game object '{}' is inactive", Name()));
        return {};
    }
    // Both handles are passed, the behaviour's first: StopRoutines() stops by that one.
    return engine.Routines().Start(GetHandle(), GetGameObject().GetHandle(), std::move(routine));
}

RoutineId Behaviour::StartRoutine(std::string_view operation) {
    const MethodInfo* method = Class().FindMethod(operation, Value{});
    if (!method || !method->startsRoutine) {
        GetEngine().GetLog().Warning(
            fmt::format("Routine '{}' couldn't be started: {} has no such routine", operation, Class().name));
        return {};
    }
    // Declared outside the guarded call, so it keeps its default value if the call ends before
    // assigning it.
    RoutineId started;
    GetEngine().Guard(fmt::format("{}.{} on '{}'", Class().name, operation, Name()),
                      [&] { started = method->startRoutine(*this); });
    return started;
}

// Passes the id on without checking that this behaviour owns the routine.
void Behaviour::StopRoutine(RoutineId id) { GetEngine().Routines().Stop(id); }
void Behaviour::StopRoutines() { GetEngine().Routines().StopOwnedBy(GetHandle()); }

} // namespace pv
