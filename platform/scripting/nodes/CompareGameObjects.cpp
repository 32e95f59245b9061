/*
 * Compares two objects by identity, or by tag and name as the flags ask, and writes the outcome to
 * two opposite results; a null on either side, or on both, counts as different.
 */
#include "platform/scripting/nodes/CompareGameObjects.h"

#include "platform/scripting/ScriptLog.h"

namespace pv {

void CompareGameObjects::In(Engine& engine) {
    const GameObject* a = A.Get();
    const GameObject* b = B.Get();
    bool result = false;
    if (!a) ScriptLog::Warning(engine, "Compare GameObjects A is null");
    if (!b) ScriptLog::Warning(engine, "Compare GameObjects B is null");
    if (a && b) {
        if (!CompareByTag && !CompareByName) {
            result = a == b;
        } else {
            // Starting from true lets each enabled test narrow the result, so with both flags on
            // tag and name must agree.
            result = true;
            if (CompareByTag) result = a->Tag() == b->Tag();
            if (CompareByName && result) result = a->Name() == b->Name();
        }
    }
    Same = result;
    Different = !result;
}

} // namespace pv
