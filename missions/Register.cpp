/*
 * Makes the mission types known to the class database under fixed names, and connects enemy deaths
 * reported by the character kit to the running objective handler.
 */
#include "missions/Register.h"

#include "core/camera/Register.h"
#include "missions/CamDummyDelay.h"
#include "missions/CheckPoint.h"
#include "missions/Level.h"
#include "missions/LevelIntro.h"
#include "missions/MissionController.h"
#include "missions/ObjectiveHandler.h"
#include "missions/ObjectiveTypes.h"
#include "platform/engine/reflection/ClassDB.h"
#include "platform/engine/render/Register.h"
#include "platform/kit/KitHooks.h"
#include "platform/ui/Register.h"

void RegisterMissionsClasses(pv::ClassDB& db) {
    RegisterCameraClasses(db);
    pv::RegisterRenderClasses(db);
    pv::RegisterUiClasses(db);
    // The names and values come from the table beside the enumeration, so a new objective type is
    // added there and not here.
    db.RegisterEnum<kObjectiveTypesNames>("ObjectiveTypes");
    db.RegisterRecord<AssociatedObject>("AssociatedObject");
    db.RegisterRecord<Objective>("Objective");
    db.RegisterRecord<Level>("Level");
    db.RegisterRecord<CamDummyDelay>("CamDummyDelay");
    db.Register<CheckPoint>("CheckPoint");
    db.Register<MissionController>("MissionController");
    db.Register<ObjectiveHandler>("ObjectiveHandler");
    db.Register<LevelIntro>("LevelIntro");
}

void AddMissionKitHooks(pv::KitHooks& hooks) {
    hooks.enemyKilled = [] {
        // The instance is read at each death, not when the hook is set, so the hook can be filled
        // before a gameplay scene exists.
        if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
    };
}
