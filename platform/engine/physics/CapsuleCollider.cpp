/*
 * Builds a Bullet capsule along the chosen local axis from the scaled radius and total height.
 */
#include "platform/engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace pv {

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale) const {
    const Vec3 s = glm::abs(scale);
    const int axis = std::clamp(direction, 0, 2);
    const float along = s[axis];
    // The cross-section must stay round, so the larger of the two cross scales sets the radius.
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    // Radius 0.5 and height 2 at scale 1 leave a straight part of 1; a height of 1 or less leaves
    // 0.
    const float r = radius * across;
    // Bullet's capsule height is the straight part between the two caps.
    const float straight = std::max(0.0f, height * along - 2 * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

void CapsuleCollider::Bind(ClassBuilder<CapsuleCollider>& c) {
    c.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

} // namespace pv
