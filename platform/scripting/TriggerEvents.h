#pragma once
#include "platform/engine/object/Behaviour.h"
#include "platform/scripting/EventListeners.h"

namespace pv {

class GameObject;
template <class T>
class ClassBuilder;

/// The trigger contacts of its object as events (enter, while inside once per physics step, exit),
/// each with the other collider's object. The object may be either side of the contact. A
/// times-to-trigger counter, shared by the three events, limits how many are raised; 0 means always.
class TriggerEvents : public Behaviour {
public:
    EventListeners<GameObject&> onEnter;
    EventListeners<GameObject&> onInside;
    EventListeners<GameObject&> onExit;

    /// How many more events are raised; setting 0 raises them always.
    void SetTimesToTrigger(int times);
    int TimesToTrigger() const { return timesToTrigger_; }
    bool Always() const { return always_; }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Bind(ClassBuilder<TriggerEvents>& c);

private:
    /// Counts one event down; false when the counter has run out.
    bool Take();
    int timesToTrigger_ = 0;
    bool always_ = false;
};

} // namespace pv
