/*
 * Lists the mission enumeration, records and behaviours for the class database, and routes the
 * kit's enemy-death hook to the current objective handler.
 */
#include "missions/RegisterMissionClasses.h"

#include "missions/CamDummyDelay.h"
#include "missions/CheckPoint.h"
#include "missions/Level.h"
#include "missions/LevelIntro.h"
#include "missions/MissionController.h"
#include "missions/ObjectiveHandler.h"
#include "platform/engine/reflection/ClassDB.h"
#include "platform/kit/KitHooks.h"

void RegisterMissionClasses(pv::ClassDB& db) {
    // These numbers repeat the values of the ObjectiveTypes enumerators, so a change there has to
    // be made here too.
    db.RegisterEnum<ObjectiveTypes>("ObjectiveTypes", {{"Secure", 0}, {"Kill", 1}, {"Rescue", 2}});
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
        // Captures nothing and looks the handler up on each call, so a change of scene needs no
        // new hook.
        if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
    };
}
