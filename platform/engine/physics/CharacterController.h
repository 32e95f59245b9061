#pragma once
#include "platform/engine/physics/Collider.h"

namespace pv {

/// An upright capsule moved by Move with collide-and-slide: it stops at solid colliders, slides
/// along them, passes through triggers (which see it enter) and reports every collider it touched
/// during the move to OnControllerHit of its object's behaviours, once per collider per Move.
/// Gravity is the caller's business, as with any character motor.
class CharacterController final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;     ///< end to end
    float skinWidth = 0.08f; ///< kept for authored data; the sweep itself stops 1 cm short
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f; ///< degrees: a surface flatter than this is ground

    /// Moves by motion (world metres), sliding along what it meets. Returns the collision flags.
    int Move(Vec3 motion);
    /// Move at speed (m/s) over the frame time, with gravity added.
    bool SimpleMove(Vec3 speed);
    /// Standing on ground after the last Move.
    bool IsGrounded() const { return grounded_; }
    /// Displacement of the last Move divided by the frame time.
    Vec3 Velocity() const { return velocity_; }

    /// Collision flags returned by Move.
    static constexpr int kNone = 0, kSides = 1, kAbove = 2, kBelow = 4;

    static void Bind(ClassBuilder<CharacterController>& c);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    Vec4 ShapeParameters() const override { return {radius, height, 0, 0}; }
    bool IsController() const override { return true; }

private:
    bool grounded_ = false;
    Vec3 velocity_{0, 0, 0};
    Vec3 fallSpeed_{0, 0, 0}; ///< SimpleMove's own gravity
};

} // namespace pv
