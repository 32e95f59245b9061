/*
 * Sets the targets to the destination's position, copying its rotation on request; null targets
 * are skipped, and without a destination nothing moves.
 */
#include "platform/scripting/nodes/Teleport.h"

#include "platform/engine/object/Transform.h"

namespace pv {

void Teleport::In() {
    const GameObject* destination = Destination.Get();
    if (!destination) return;
    const Transform& to = destination->GetTransform();
    for (const Ref<GameObject>& target : Target) {
        GameObject* object = target.Get();
        if (!object) continue;
        object->GetTransform().SetPosition(to.Position());
        if (UpdateRotation) object->GetTransform().SetRotation(to.Rotation());
    }
}

} // namespace pv
