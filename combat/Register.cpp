/*
 * Connects the combat classes to the engine: one function enters them in the class database under
 * their authored names, the other gives the kit its way to blow objects up.
 */
#include "combat/Register.h"

#include "combat/DamageManager.h"
#include "combat/EnemyPatrol.h"
#include "combat/ExplosionEffect.h"
#include "combat/RocketColisionChecker.h"
#include "combat/bulletsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/reflection/ClassDB.h"
#include "platform/kit/KitHooks.h"
#include "platform/kit/Register.h"

void RegisterCombatClasses(pv::ClassDB& classes) {
    pv::RegisterKitClasses(classes); // the patrol is an enemy AI
    classes.Register<EnemyPatrol, pv::EnemyAI>("EnemyPatrol");
    classes.Register<DamageManager>("DamageManager");
    classes.Register<RocketColisionChecker>("RocketColisionChecker");
    classes.Register<ExplosionEffect>("ExplosionEffect");
    classes.Register<bulletsManager>("bulletsManager");
}

void AddCombatKitHooks(pv::KitHooks& hooks) {
    // The lambda captures nothing and looks the handler up at each call, so it holds no reference
    // to an object that a scene change could remove.
    hooks.explode = [](pv::GameObject& object) {
        pv::GameObject& control =
            pv::Required(object.GetEngine().FindWithTag("control"), "the object tagged \"control\"");
        pv::Required(control.Get<RocketColisionChecker>(), "the RocketColisionChecker on \"control\"")
            .show_damgaecar(object);
    };
}
