/*
 * Looks up the target's rigid body and gives it one push, or logs a warning and does nothing when
 * the target or body is absent.
 */
#include "platform/scripting/nodes/AddForce.h"

#include "platform/engine/physics/Rigidbody.h"
#include "platform/scripting/ScriptLog.h"

namespace pv {

void AddForce::In(Engine& engine) {
    const GameObject* target = Target.Get();
    Rigidbody* body = target ? target->Get<Rigidbody>() : nullptr;
    if (!body) {
        ScriptLog::Warning(engine, "(Node - Add Force) The specified Target GameObject does not have a Rigid Body "
                                   "Component, so no force could be added.");
        return;
    }
    // A Force of (0, 2, 0) with Scale 3 pushes with (0, 6, 0).
    const Vec3 force = Scale != 0 ? Force * Scale : Force;
    body->AddForce(force, UseForceMode ? ForceModeType : ForceMode::Force);
}

} // namespace pv
