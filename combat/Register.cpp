#include "combat/Register.h"

#include "combat/EnemyPatrol.h"
#include "platform/engine/reflection/ClassDB.h"
#include "platform/kit/Register.h"

void RegisterCombatClasses(pv::ClassDB& classes) {
    pv::RegisterKitClasses(classes); // the patrol is an enemy AI
    classes.Register<EnemyPatrol, pv::EnemyAI>("EnemyPatrol");
}
