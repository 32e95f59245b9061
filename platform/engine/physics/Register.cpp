/*
 * Makes physics available to an engine by registering its component classes and the force mode
 * names, then adding one PhysicsWorld service.
 */
#include "platform/engine/physics/Register.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/ForceMode.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

namespace pv {

void RegisterPhysicsClasses(ClassDB& db) {
    db.RegisterEnum<kForceModeNames>("ForceMode");
    // Collider comes before the shapes and the controller, since a class's base must be registered
    // before the class itself.
    db.Register<Collider, Component>("Collider");
    db.Register<BoxCollider, Collider>("BoxCollider");
    db.Register<SphereCollider, Collider>("SphereCollider");
    db.Register<CapsuleCollider, Collider>("CapsuleCollider");
    db.Register<CharacterController, Collider>("CharacterController");
    db.Register<Rigidbody, Component>("Rigidbody");
}

PhysicsWorld& InstallPhysics(Engine& engine) {
    // Runs before the service check, so an engine that already has a world still gets its classes.
    RegisterPhysicsClasses(engine.Classes());
    if (PhysicsWorld* existing = engine.Service<PhysicsWorld>()) return *existing;
    return engine.AddService(std::make_unique<PhysicsWorld>(engine));
}

} // namespace pv
