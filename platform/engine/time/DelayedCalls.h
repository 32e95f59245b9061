#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object/Object.h"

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
    /// What the queue orders: small, so that inserts move little memory.
    struct Key {
        double due;
        std::uint64_t seq;
        std::uint32_t slot; ///< the call in calls_
    };
    struct Call {
        Handle owner;
        const MethodInfo* method; ///< null: a delayed destroy of the owner object
        float interval;           ///< > 0: repeating
        bool cancelled;
        bool used;
    };
    /// Queue order: latest due first, so the earliest due (then the earliest scheduled) is at the back.
    struct Later {
        bool operator()(const Key& a, const Key& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };
    void Add(double due, Call call);
    std::uint32_t TakeSlot(Call call);
    void FreeSlot(std::uint32_t slot);
    void Fire(const Key& key, Call call);
    template <class Match>
    void CancelWhere(Match match);
    template <class Match>
    bool AnyPending(Match match) const;

    Engine& engine_;
    std::vector<Key> queue_;    ///< sorted by Later: the next call to run is at the back
    std::vector<Key> incoming_; ///< scheduled during this frame
    std::vector<Call> calls_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint64_t nextSeq_ = 0;
};

} // namespace pv
