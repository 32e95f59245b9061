#pragma once
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/physics/ControllerHit.h"
#include "platform/scripting/EventListeners.h"

namespace pv {

template <class T>
class ClassBuilder;

/// The collisions its object's character controller reports while moving, as "hit" events with
/// the controller's hit record.
class ControllerCollisionEvents : public Behaviour {
public:
    EventListeners<const ControllerHit&> onHit;

    void OnControllerHit(const ControllerHit& hit) override { onHit.Raise(hit); }

    static void Bind(ClassBuilder<ControllerCollisionEvents>&) {}
};

} // namespace pv
