#pragma once
#include "platform/engine/physics/Collider.h"

namespace pv {

/// A capsule of total `height` (end to end) and `radius` along a local axis (0 X, 1 Y, 2 Z).
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void Bind(ClassBuilder<CapsuleCollider>& c);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    Vec4 ShapeParameters() const override { return {radius, height, static_cast<float>(direction), 0}; }
};

} // namespace pv
