#include "platform/scripting/Register.h"

#include "platform/engine/reflection/ClassDB.h"
#include "platform/scripting/ControllerCollisionEvents.h"
#include "platform/scripting/DebugRegistry.h"
#include "platform/scripting/TriggerEvents.h"

namespace pv {

void RegisterScriptingClasses(ClassDB& db) {
    db.Register<DebugRegistry>("DebugRegistry");
    db.Register<TriggerEvents>("TriggerEvents");
    db.Register<ControllerCollisionEvents>("ControllerCollisionEvents");
}

} // namespace pv
