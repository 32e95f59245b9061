#pragma once
#include "platform/engine/physics/Collider.h"

namespace pv {

/// An oriented box of `size` (local units, scaled by the object) around `center`.
class BoxCollider final : public Collider {
public:
    Vec3 size{1, 1, 1};

    static void Bind(ClassBuilder<BoxCollider>& c);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    Vec4 ShapeParameters() const override { return {size, 0}; }
};

} // namespace pv
