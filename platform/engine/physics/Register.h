#pragma once

namespace pv {

class ClassDB;
class Engine;
class PhysicsWorld;

/// Registers the colliders, the rigid body, the character controller and the force modes (again: no-op).
void RegisterPhysicsClasses(ClassDB& db);
/// Adds the physics world to the engine (once) and registers the physics classes.
PhysicsWorld& InstallPhysics(Engine& engine);

} // namespace pv
