/*
 * Looks up the target's parent object, logging a warning when the target is null or sits at the
 * top of the hierarchy.
 */
#include "platform/scripting/nodes/GetParent.h"

#include "platform/engine/object/Transform.h"
#include "platform/scripting/ScriptLog.h"

namespace pv {

void GetParent::In(Engine& engine) {
    const GameObject* target = Target.Get();
    const Transform* parent = target ? target->GetTransform().Parent() : nullptr;
    if (!parent) {
        ScriptLog::Warning(engine,
                           "(Node - Get Parent): The specified Target GameObject does not have a parent (was null).");
        // Clears what an earlier run found, so the old parent is not reported again.
        Parent = {};
        return;
    }
    Parent = &parent->GetGameObject();
}

} // namespace pv
