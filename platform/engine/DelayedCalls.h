#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace pv {

class Engine;
struct MethodInfo;

/// Delayed calls of bound operations by name ("call once after t seconds", repeating calls) and
/// delayed destroys, in scaled game time. A call is due at the first frame boundary at which scaled
/// time has reached its due time; calls scheduled during a frame join the queue at its end, so none
/// runs in the phase that scheduled it.
class DelayedCalls {
public:
    explicit DelayedCalls(Engine& engine) : engine_(engine) {}

    void Schedule(Handle owner, const MethodInfo& method, double due, float interval);
    void ScheduleDestroy(Handle object, double due);
    void Cancel(Handle owner, std::string_view operation);
    void CancelAll(Handle owner);
    bool IsPending(Handle owner, std::string_view operation) const;
    bool IsPending(Handle owner) const;

    /// Runs every call that is due at scaled time `now`, in due order.
    void RunDue(double now);
    /// Moves the calls scheduled during this frame into the queue.
    void MergeScheduled();
    std::size_t PendingCount() const { return queue_.size() + incoming_.size(); }

private:
    struct Entry {
        double due;
        std::uint64_t seq;
        Handle owner;
        const MethodInfo* method; ///< null: a delayed destroy of the owner object
        float interval;           ///< > 0: repeating
        bool cancelled;
    };
    /// Heap order: the earliest due (then the earliest scheduled) on top. A type, so that it inlines.
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };
    void Fire(Entry entry);

    Engine& engine_;
    std::vector<Entry> queue_;    ///< a binary heap on (due, seq)
    std::vector<Entry> incoming_; ///< scheduled during this frame
    std::uint64_t nextSeq_ = 0;
};

} // namespace pv
