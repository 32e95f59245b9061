#include "combat/RegisterCombatClasses.h"

#include "combat/EnemyPatrol.h"
#include "platform/engine/ClassDB.h"

void RegisterCombatClasses(pv::ClassDB& classes) { classes.Register<EnemyPatrol, pv::EnemyAI>("EnemyPatrol"); }
