#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/object/Ref.h"

namespace pv {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One collider that a character controller touched during a Move.
struct ControllerHit {
    Ref<GameObject> gameObject;          ///< the object that was hit
    Ref<CharacterController> controller; ///< the controller that moved
    Ref<Collider> collider;              ///< the collider that was hit
    Ref<Rigidbody> rigidbody;            ///< the hit object's rigid body, if any
    Ref<Transform> transform;            ///< the hit object's transform
    Vec3 point{0, 0, 0};                 ///< contact point, world space
    Vec3 normal{0, 1, 0};                ///< surface normal at the point, towards the controller
    Vec3 moveDirection{0, 0, 0};         ///< unit direction of the whole Move
    float moveLength = 0;                ///< length of the Move's motion, metres
};

} // namespace pv
