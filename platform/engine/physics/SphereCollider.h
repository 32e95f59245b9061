#pragma once
#include "platform/engine/physics/Collider.h"

namespace pv {

/// A sphere of `radius` around `center`; the largest axis of the object's scale scales it.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    static void Bind(ClassBuilder<SphereCollider>& c);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    Vec4 ShapeParameters() const override { return {radius, 0, 0, 0}; }
};

} // namespace pv
