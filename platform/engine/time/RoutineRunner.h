#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/object/Object.h"
#include "platform/engine/time/Routine.h"

namespace pv {

class Engine;

/// Steps the timed routines once per frame. A routine belongs to a behaviour and stops with it
/// (its object deactivated or destroyed, its scene unloaded) or when stopped by id.
class RoutineRunner {
public:
    explicit RoutineRunner(Engine& engine) : engine_(engine) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    /// Takes the routine and runs it to its first wait at once.
    RoutineId Start(Handle owner, Handle ownerObject, Routine routine);
    void Stop(RoutineId id);
    void StopOwnedBy(Handle owner);
    void StopOnObject(Handle object);
    bool IsRunning(RoutineId id) const;
    std::size_t RunningCount() const;

    /// Resumes every routine whose wait is over; routines started during this call wait for the next.
    void StepAll();

private:
    struct Entry {
        RoutineId id;
        Handle owner;
        Handle object;
        Routine::Handle frame;
        bool stopped = false;
    };
    /// Resumes the innermost awaited routine if it may go on; false once the routine has ended.
    bool Step(Entry& entry);
    bool Resume(Entry& entry, Routine::Handle h);
    bool WaitIsOver(const Routine::promise_type& p) const;
    void Compact();

    Engine& engine_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0; ///< routines being resumed right now; their frames must not be destroyed
};

} // namespace pv
