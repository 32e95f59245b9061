#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/object/Component.h"
#include "platform/engine/physics/ForceMode.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

class Collider;
class PhysicsWorld;

/// Makes its object simulated: gravity, velocity and forces move it, and its transform follows.
/// The body's shape is the first solid collider on the same object (the first trigger if all are
/// triggers); further colliders on the object follow the transform. Without a collider the body
/// still falls and moves, touching nothing. A kinematic body is moved by its transform only.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;         ///< kilograms; values at or below 0 count as 1e-3
    float drag = 0.0f;         ///< linear damping per second, 0..1
    float angularDrag = 0.05f; ///< angular damping per second, 0..1
    bool freezeRotation = false;

    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool IsKinematic() const { return isKinematic_; }
    /// Takes effect on the body at once.
    void SetKinematic(bool kinematic);
    float Mass() const { return mass; }
    void SetMass(float kilograms);

    /// Linear velocity, m/s; setting it takes effect at the next physics step.
    Vec3 Velocity() const { return velocity_; }
    void SetVelocity(Vec3 velocity) { velocity_ = velocity; }
    /// Angular velocity, radians per second about the world axes.
    Vec3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vec3 omega) { angularVelocity_ = omega; }

    /// Adds a force through the centre of mass. Continuous modes act over the next physics step.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Teleports the body (and its object) to a world position.
    void MovePosition(Vec3 position);

    static void Bind(ClassBuilder<Rigidbody>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    /// The velocity change the pending forces give over a step of `seconds`; clears them.
    Vec3 TakeVelocityChange(float seconds);
    float EffectiveMass() const { return mass > 0 ? mass : 1e-3f; }

    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    Vec3 pendingForce_{0, 0, 0};        ///< newtons
    Vec3 pendingAcceleration_{0, 0, 0}; ///< m/s^2
    Vec3 pendingImpulse_{0, 0, 0};      ///< N s
    Vec3 pendingVelocityChange_{0, 0, 0};
    PhysicsWorld* world_ = nullptr;
    Collider* primary_ = nullptr; ///< the collider whose body this is, set by the world
};

} // namespace pv
