/*
 * Keeps timed calls and timed destroys in two stages. Scheduling appends to incoming_,
 * MergeScheduled moves those entries into the heap queue_, and RunDue pops what has come due and
 * fires it. Because firing adds only to incoming_, a repeating call cannot run twice in one
 * RunDue.
 */
#include "platform/engine/DelayedCalls.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Engine.h"

namespace pv {

namespace {
// Summed frame times carry rounding errors: a call due at 2.0 still runs when the clock reads
// 1.9999999.
constexpr double kDueTolerance = 1e-6;
}

void DelayedCalls::Schedule(Handle owner, const MethodInfo& method, double due, float interval) {
    incoming_.push_back({due, nextSeq_++, owner, &method, interval, false});
}

void DelayedCalls::ScheduleDestroy(Handle object, double due) {
    incoming_.push_back({due, nextSeq_++, object, nullptr, 0, false});
}

void DelayedCalls::Cancel(Handle owner, std::string_view operation) {
    auto matches = [&](Entry& e) { return e.owner == owner && e.method && e.method->name == operation; };
    // Queued entries are only marked, since erasing from the middle would break the heap order;
    // RunDue drops them when they surface.
    for (Entry& e : queue_)
        if (matches(e)) e.cancelled = true;
    std::erase_if(incoming_, matches);
}

void DelayedCalls::CancelAll(Handle owner) {
    // The method check leaves a delayed destroy of the same owner in place.
    auto matches = [&](Entry& e) { return e.owner == owner && e.method; };
    for (Entry& e : queue_)
        if (matches(e)) e.cancelled = true;
    std::erase_if(incoming_, matches);
}

bool DelayedCalls::IsPending(Handle owner, std::string_view operation) const {
    auto matches = [&](const Entry& e) {
        return !e.cancelled && e.owner == owner && e.method && e.method->name == operation;
    };
    return std::any_of(queue_.begin(), queue_.end(), matches) || std::any_of(incoming_.begin(), incoming_.end(), matches);
}

bool DelayedCalls::IsPending(Handle owner) const {
    auto matches = [&](const Entry& e) { return !e.cancelled && e.owner == owner && e.method; };
    return std::any_of(queue_.begin(), queue_.end(), matches) || std::any_of(incoming_.begin(), incoming_.end(), matches);
}

void DelayedCalls::RunDue(double now) {
    while (!queue_.empty() && queue_.front().due <= now + kDueTolerance) {
        std::pop_heap(queue_.begin(), queue_.end(), Later{});
        Entry entry = queue_.back();
        queue_.pop_back();
        if (!entry.cancelled) Fire(entry);
    }
}

void DelayedCalls::Fire(Entry entry) {
    Object* target = ObjectRegistry::Get(entry.owner);
    if (!target) return; // its object was destroyed or its scene unloaded
    if (!entry.method) {
        if (auto* object = dynamic_cast<GameObject*>(target)) engine_.Destroy(*object);
        return;
    }
    // The cast relies on Schedule being given a component's handle whenever there is a method.
    auto& component = static_cast<Component&>(*target);
    // The next time counts from the due time, not from now, so lateness does not add up: due 1.0
    // with interval 0.5 gives 1.5 even if fired at 1.02.
    if (entry.interval > 0) {
        // Scheduled before the call, so that the operation can cancel its own repetition.
        incoming_.push_back({entry.due + entry.interval, nextSeq_++, entry.owner, entry.method, entry.interval, false});
    }
    engine_.GuardCall(component, entry.method->name, [&] { entry.method->invoke(component, Value{}); });
}

void DelayedCalls::MergeScheduled() {
    if (incoming_.empty()) return;
    if (incoming_.size() > queue_.size()) {
        queue_.insert(queue_.end(), incoming_.begin(), incoming_.end());
        std::make_heap(queue_.begin(), queue_.end(), Later{}); // linear, cheaper than one push per call here
    } else {
        for (const Entry& e : incoming_) {
            queue_.push_back(e);
            std::push_heap(queue_.begin(), queue_.end(), Later{});
        }
    }
    incoming_.clear();
}

} // namespace pv
