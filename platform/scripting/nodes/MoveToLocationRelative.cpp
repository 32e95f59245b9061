/*
 * Moves a set of targets towards a source object's position plus an offset. In copies the inputs
 * and records the start positions, and Update interpolates from them frame by frame. elapsed_ and
 * totalTime_ differ just while a trip runs, which is what IsMoving tests.
 */
#include "platform/scripting/nodes/MoveToLocationRelative.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/object/Transform.h"

namespace pv {

void MoveToLocationRelative::In() {
    if (!Source) return; // no source: nothing moves and nothing finishes
    Cancelled = false;
    totalTime_ = TotalTime;
    source_ = Source;
    offset_ = Location;
    elapsed_ = 0;
    // Both times are 0 here, so IsMoving stays false and Finished is not raised for an instant
    // move.
    if (totalTime_ == 0) {
        const Vec3 end = EndPoint();
        for (const Ref<GameObject>& target : Target)
            if (GameObject* object = target.Get()) object->GetTransform().SetPosition(end);
        return;
    }
    targets_ = Target;
    starts_.clear();
    for (const Ref<GameObject>& target : targets_) {
        const GameObject* object = target.Get();
        // A null target still gets an entry, so starts_[i] keeps matching targets_[i].
        starts_.push_back(object ? object->GetTransform().Position() : Vec3{0, 0, 0});
    }
}

void MoveToLocationRelative::Update(Engine& engine) {
    if (!IsMoving()) return;
    // Clamping makes elapsed_ land exactly on totalTime_, which the == test below and IsMoving
    // need to end the trip.
    elapsed_ = std::min(elapsed_ + engine.GetClock().DeltaTime(), totalTime_);
    // A source destroyed during the trip leaves the end where it was last seen: the targets stop.
    const Vec3 end = source_ ? EndPoint() : Vec3{0, 0, 0};
    const float t = elapsed_ / totalTime_;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        GameObject* object = targets_[i].Get();
        // Half a second into a 2 second trip t is 0.25, so a target going from x = 0 to 10 stands
        // at 2.5.
        if (object && source_) object->GetTransform().SetPosition(starts_[i] + (end - starts_[i]) * t);
    }
    if (elapsed_ == totalTime_) Finished.Raise();
}

Vec3 MoveToLocationRelative::EndPoint() const { return source_->GetTransform().Position() + offset_; }

} // namespace pv
