/*
 * Keeps timed calls in two parts: small sort keys in the queue, and call data in reusable slots
 * the keys point at. A new call goes to the incoming list, MergeScheduled sorts it into the queue,
 * and RunDue pops due keys from the back and fires them. Cancelling only marks the slot, so the
 * key stays queued until it is due and is then dropped.
 */
#include "platform/engine/time/DelayedCalls.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Engine.h"

namespace pv {

namespace {
// Frame times are summed, so the clock can stop just short of a due time: a call due at 0.5 runs
// at 0.4999995 instead of a frame later.
constexpr double kDueTolerance = 1e-6;
}

void DelayedCalls::Schedule(Handle owner, const MethodInfo& method, double due, float interval) {
    Add(due, {owner, &method, interval, false, true});
}

void DelayedCalls::ScheduleDestroy(Handle object, double due) { Add(due, {object, nullptr, 0, false, true}); }

void DelayedCalls::Add(double due, Call call) { incoming_.push_back({due, nextSeq_++, TakeSlot(call)}); }

std::uint32_t DelayedCalls::TakeSlot(Call call) {
    if (!freeSlots_.empty()) {
        const std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        calls_[slot] = call;
        return slot;
    }
    calls_.push_back(call);
    return static_cast<std::uint32_t>(calls_.size() - 1);
}

void DelayedCalls::FreeSlot(std::uint32_t slot) {
    calls_[slot].used = false;
    freeSlots_.push_back(slot);
}

template <class Match>
void DelayedCalls::CancelWhere(Match match) {
    // Delayed destroys have no method and are skipped, so no cancel reaches them and the matchers
    // may read the method's name.
    for (Call& c : calls_)
        if (c.used && !c.cancelled && c.method && match(c)) c.cancelled = true;
}

template <class Match>
bool DelayedCalls::AnyPending(Match match) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.used && !c.cancelled && c.method && match(c); });
}

void DelayedCalls::Cancel(Handle owner, std::string_view operation) {
    CancelWhere([&](const Call& c) { return c.owner == owner && c.method->name == operation; });
}

void DelayedCalls::CancelAll(Handle owner) {
    CancelWhere([&](const Call& c) { return c.owner == owner; });
}

bool DelayedCalls::IsPending(Handle owner, std::string_view operation) const {
    return AnyPending([&](const Call& c) { return c.owner == owner && c.method->name == operation; });
}

bool DelayedCalls::IsPending(Handle owner) const {
    return AnyPending([&](const Call& c) { return c.owner == owner; });
}

void DelayedCalls::RunDue(double now) {
    // The queue is sorted latest first, so the calls that are due sit at its back.
    while (!queue_.empty() && queue_.back().due <= now + kDueTolerance) {
        const Key key = queue_.back();
        queue_.pop_back();
        // Copied, and its slot given back, before firing, because the call can add others that
        // reuse the slot or make calls_ grow.
        const Call call = calls_[key.slot];
        FreeSlot(key.slot);
        if (!call.cancelled) Fire(key, call);
    }
}

// A repetition counts from the due time, not from now, so late frames add no drift: due 1.0 with
// interval 0.5, run at 1.02, comes next at 1.5.
void DelayedCalls::Fire(const Key& key, Call call) {
    Object* target = ObjectRegistry::Get(call.owner);
    if (!target) return; // its object was destroyed or its scene unloaded
    if (!call.method) {
        if (auto* object = dynamic_cast<GameObject*>(target)) engine_.Destroy(*object);
        return;
    }
    // The cast is unchecked, so the owner of a call with a method must be a component.
    auto& component = static_cast<Component&>(*target);
    // The repetition is scheduled before the call, so that the operation can cancel it.
    if (call.interval > 0) Add(key.due + call.interval, call);
    engine_.GuardCall(component, call.method->name, [&] { call.method->invoke(component, Value{}); });
}

void DelayedCalls::MergeScheduled() {
    if (incoming_.empty()) return;
    constexpr std::size_t kFewCalls = 16;
    if (incoming_.size() <= kFewCalls) {
        for (const Key& k : incoming_) queue_.insert(std::upper_bound(queue_.begin(), queue_.end(), k, Later{}), k);
    } else {
        // A larger batch is sorted once and merged in, which saves shifting the queue for each
        // insert.
        std::sort(incoming_.begin(), incoming_.end(), Later{});
        const auto middle = static_cast<std::ptrdiff_t>(queue_.size());
        queue_.insert(queue_.end(), incoming_.begin(), incoming_.end());
        std::inplace_merge(queue_.begin(), queue_.begin() + middle, queue_.end(), Later{});
    }
    incoming_.clear();
}

} // namespace pv
