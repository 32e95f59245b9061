#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/object/Ref.h"

namespace pv {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// The first (or each) collider a ray met.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;
    Vec3 point{0, 0, 0};  ///< world space
    Vec3 normal{0, 1, 0}; ///< surface normal at the point
    float distance = 0;   ///< from the ray's origin, metres
};

} // namespace pv
