/*
 * Makes EnemyPatrol known to the class database as a pv::EnemyAI.
 */
#include "combat/RegisterCombatClasses.h"

#include "combat/EnemyPatrol.h"
#include "platform/engine/reflection/ClassDB.h"

void RegisterCombatClasses(pv::ClassDB& classes) { classes.Register<EnemyPatrol, pv::EnemyAI>("EnemyPatrol"); }
