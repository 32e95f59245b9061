/*
 * Builds the Bullet sphere for a collider and binds its radius.
 */
#include "platform/engine/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace pv {

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) const {
    // Mirrored axes count by size: radius 0.5 at scale (1, -3, 2) gives 1.5.
    const Vec3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(radius * std::max({s.x, s.y, s.z}));
}

void SphereCollider::Bind(ClassBuilder<SphereCollider>& c) { c.Field("radius", &SphereCollider::radius); }

} // namespace pv
