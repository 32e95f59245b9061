#pragma once
#include <string_view>

#include "platform/engine/object/Component.h"
#include "platform/engine/time/Routine.h"

namespace pv {

class Collider;
struct Collision;
struct ControllerHit;

/// A component with an enabled switch and the per-frame callbacks. Game classes derive from it.
class Behaviour : public Component {
public:
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

    /// Calls the bound operation once after seconds of scaled time (delayed call by name).
    void CallLater(std::string_view operation, float seconds);
    /// Calls the bound operation after delay, then every interval seconds of scaled time.
    void CallRepeating(std::string_view operation, float delay, float interval);
    void CancelCall(std::string_view operation);
    void CancelCalls();
    bool IsCallPending(std::string_view operation) const;
    bool IsCallPending() const;

    /// Starts a timed routine owned by this behaviour; it runs to its first wait at once.
    RoutineId StartRoutine(Routine routine);
    /// Starts the bound operation of that name, which returns a Routine.
    RoutineId StartRoutine(std::string_view operation);
    void StopRoutine(RoutineId id);
    void StopRoutines();

    // Callbacks. Override them in the public section: the engine only calls a per-frame, late,
    // physics-step or GUI callback on classes that override it, and it checks that at registration.
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnGui() {}
    virtual void OnQuit() {}
    virtual void OnCollisionBegin(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnControllerHit(const ControllerHit&) {}

protected:
    Behaviour() { isBehaviour_ = true; }
    bool IsSwitchedOn() const override { return enabled_; }

private:
    friend class Engine;
    friend class ObjectCopier;
    template <class T>
    friend class ClassBuilder;
    /// A copy's switch (not a bound field, so its layout does not carry it).
    void CopySwitch(const Behaviour& original) { enabled_ = original.enabled_; }
    bool HasStarted() const { return started_; }
    /// Queues the first-frame start once: true when it was not queued yet.
    bool QueueStart() {
        if (pendingStart_) return false;
        pendingStart_ = true;
        return true;
    }
    /// Takes the queued start: true when OnStart is due (still live and not started yet).
    bool TakeStart() {
        pendingStart_ = false;
        if (!IsLive() || started_) return false;
        started_ = true;
        return true;
    }
    /// Where the engine's per-frame list of that kind holds it (-1: not in it).
    int& ListSlot(int list) { return listSlot_[list]; }
    bool enabled_ = true;
    bool started_ = false;
    bool pendingStart_ = false;
    int listSlot_[4] = {-1, -1, -1, -1}; ///< positions in the engine's per-frame lists
};

} // namespace pv
