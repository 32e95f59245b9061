/*
 * Builds a Bullet box from the collider's size and the object's scale.
 */
#include "platform/engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/engine/physics/BulletMath.h"

namespace pv {

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) const {
    // Bullet takes half extents: size 2 at scale -3 gives 3.
    return std::make_unique<btBoxShape>(bullet::ToBt(glm::abs(size * scale) * 0.5f));
}

void BoxCollider::Bind(ClassBuilder<BoxCollider>& c) { c.Field("size", &BoxCollider::size); }

} // namespace pv
