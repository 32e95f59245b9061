/*
 * Passes physics trigger callbacks on to listeners, handing them the other collider's object.
 * Enter, stay and exit all ask Take first, so they spend the same counter.
 */
#include "platform/scripting/TriggerEvents.h"

#include <limits>

#include "platform/engine/object/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

void TriggerEvents::Bind(ClassBuilder<TriggerEvents>& c) {
    c.Property<int>("TimesToTrigger", &TriggerEvents::TimesToTrigger, &TriggerEvents::SetTimesToTrigger);
}

void TriggerEvents::SetTimesToTrigger(int times) {
    timesToTrigger_ = times;
    // The flag tells a 0 that was set from a counter that has run down to 0.
    if (times == 0) always_ = true;
}

bool TriggerEvents::Take() {
    // With always_ off, SetTimesToTrigger(2) lets two calls pass, and the third finds 0 and is
    // refused.
    if (timesToTrigger_ == 0 && !always_) return false;
    // With "always" on the counter only runs down, and it stops short of overflowing.
    if (timesToTrigger_ != std::numeric_limits<int>::min()) --timesToTrigger_;
    return true;
}

void TriggerEvents::OnTriggerEnter(Collider& other) {
    if (Take()) onEnter.Raise(other.GetGameObject());
}

void TriggerEvents::OnTriggerStay(Collider& other) {
    if (Take()) onInside.Raise(other.GetGameObject());
}

void TriggerEvents::OnTriggerExit(Collider& other) {
    if (Take()) onExit.Raise(other.GetGameObject());
}

} // namespace pv
