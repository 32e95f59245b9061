/*
 * Reports progress to the objective handler when an object tagged "Player" touches the checkpoint,
 * then deactivates the checkpoint's own object; other contacts are ignored.
 */
#include "missions/CheckPoint.h"

#include "missions/ObjectiveHandler.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/physics/Collision.h"

void CheckPoint::OnCollisionBegin(const pv::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    ObjectiveHandler::instance->Progressed();
    LogInfo("checkpoint");
    GetGameObject().Deactivate();
}
