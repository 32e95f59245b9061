/*
 * Starts coroutines for their owners and resumes them as their waits end. Each entry holds a root
 * frame, whose chain of awaited children leads to the innermost one, and that is the one stepped.
 * Start runs a routine to its first wait; StepAll then checks the live entries once per call.
 * Stopping only marks an entry, and Compact destroys marked frames once no step or resume is in
 * progress, so a routine can stop itself.
 */
#include "platform/engine/time/RoutineRunner.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace pv {

namespace {
// Allows for rounding in the summed clock: a wait until 2.5 is over at 2.4999995.
constexpr double kDueTolerance = 1e-6;

Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

Routine::Handle ParentOf(Routine::Handle root, Routine::Handle h) {
    for (Routine::Handle at = root; at; at = at.promise().child)
        if (at.promise().child == h) return at;
    return {};
}
} // namespace

RoutineRunner::~RoutineRunner() {
    // Destroying a root frame also destroys its awaited children, through the promise's
    // destructor.
    for (Entry& e : entries_)
        if (e.frame) e.frame.destroy();
}

RoutineId RoutineRunner::Start(Handle owner, Handle ownerObject, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    entries_.push_back({RoutineId{nextId_++}, owner, ownerObject, h, false});
    // Run to the first wait now; the entry may move while it runs, so look it up by id afterwards.
    const RoutineId id = entries_.back().id;
    Entry copy = entries_.back();
    const bool alive = Resume(copy, h);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    if (it != entries_.end() && !alive) it->stopped = true;
    if (depth_ == 0) Compact();
    return id;
}

void RoutineRunner::Stop(RoutineId id) {
    for (Entry& e : entries_)
        if (e.id == id) e.stopped = true;
}

void RoutineRunner::StopOwnedBy(Handle owner) {
    for (Entry& e : entries_)
        if (e.owner == owner) e.stopped = true;
}

void RoutineRunner::StopOnObject(Handle object) {
    for (Entry& e : entries_)
        if (e.object == object) e.stopped = true;
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id && !e.stopped; });
}

std::size_t RoutineRunner::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineRunner::WaitIsOver(const Routine::promise_type& p) const {
    const Clock& clock = engine_.GetClock();
    // Checked before the kind of wait, so even a wait of 0 seconds set in frame 10 lasts until
    // frame 11, and a predicate is not called here in the frame that set it.
    if (clock.FrameCount() <= p.setFrame) return false;
    switch (p.wait) {
    case Routine::WaitKind::None:
    case Routine::WaitKind::Frame: return true;
    case Routine::WaitKind::Scaled: return clock.Time() >= p.until - kDueTolerance;
    case Routine::WaitKind::Real: return clock.UnscaledTime() >= p.until - kDueTolerance;
    case Routine::WaitKind::Until: return !p.ready || p.ready();
    }
    return true;
}

void RoutineRunner::StepAll() {
    ++depth_;
    // Entries added during the loop have already run to their first wait in Start. None is erased
    // while depth_ is above 0, so the index stays valid even if the vector reallocates.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped) continue;
        if (!ObjectRegistry::Get(entries_[i].owner)) {
            entries_[i].stopped = true;
            continue;
        }
        // A copy, because a resumed routine may start another and reallocate entries_.
        Entry copy = entries_[i];
        if (!Step(copy)) entries_[i].stopped = true;
    }
    --depth_;
    if (depth_ == 0) Compact();
}

bool RoutineRunner::Step(Entry& entry) {
    Routine::Handle leaf = Innermost(entry.frame);
    bool ready = false;
    engine_.Guard("routine wait", [&] { ready = WaitIsOver(leaf.promise()); });
    if (!ready) return true;
    return Resume(entry, leaf);
}

bool RoutineRunner::Resume(Entry& entry, Routine::Handle h) {
    // Resume h; when it ends, its awaiting parent goes on at once, and so on up to the root.
    while (true) {
        h.promise().engine = &engine_;
        ++depth_;
        h.resume();
        --depth_;
        if (!h.done()) return true;
        if (h.promise().error) {
            Object* owner = ObjectRegistry::Get(entry.owner);
            auto* component = dynamic_cast<Component*>(owner);
            const std::string where = component ? component->Class().name + " routine on '" + component->Name() + "'"
                                                : std::string("routine");
            engine_.ReportError(h.promise().error, where);
            return false;
        }
        // The root's frame is left for Compact to destroy.
        if (h == entry.frame) return false;
        Routine::Handle parent = ParentOf(entry.frame, h);
        // Cleared before the child is destroyed, or the parent's destructor would destroy the same
        // frame again.
        parent.promise().child = {};
        h.destroy();
        h = parent;
        // The child may have destroyed the owner, and then its parent must not go on.
        if (!ObjectRegistry::Get(entry.owner)) return false;
    }
}

void RoutineRunner::Compact() {
    std::erase_if(entries_, [](Entry& e) {
        if (!e.stopped) return false;
        if (e.frame) e.frame.destroy();
        return true;
    });
}

} // namespace pv
