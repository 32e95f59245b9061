#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/object/Ref.h"

namespace pv {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// What a behaviour learns when a collision of its object begins: everything about the other side.
struct Collision {
    Ref<GameObject> gameObject;     ///< the other collider's object
    Ref<Collider> collider;         ///< the other collider
    Ref<Rigidbody> rigidbody;       ///< the other object's rigid body, if any
    Ref<Transform> transform;       ///< the other object's transform
    Vec3 point{0, 0, 0};            ///< a contact point, world space
    Vec3 normal{0, 1, 0};           ///< contact normal, pointing from the other side towards this one
    Vec3 relativeVelocity{0, 0, 0}; ///< this side's velocity minus the other's, m/s
    bool injected = false;          ///< made by PhysicsWorld::InjectContact rather than by a real touch
};

} // namespace pv
