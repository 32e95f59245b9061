/*
 * Holds what callers ask of a body and leaves the simulation to the PhysicsWorld. Forces add up in
 * four sums until TakeVelocityChange turns them into one velocity change. While world_ is null,
 * the setters for gravity, kinematic state and mass just store the value; otherwise a change also
 * rebuilds the object's bodies.
 */
#include "platform/engine/physics/Rigidbody.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace pv {

// The world keeps plain pointers to its rigid bodies, so this one must leave before its memory
// goes.
Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveRigidbody(*this, false);
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (world_) world_->RebuildBodiesOf(GetGameObject());
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (world_) world_->RebuildBodiesOf(GetGameObject());
}

void Rigidbody::SetMass(float kilograms) {
    if (mass == kilograms) return;
    mass = kilograms;
    if (world_) world_->RebuildBodiesOf(GetGameObject());
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
    }
}

void Rigidbody::MovePosition(Vec3 position) { GetTransform().SetPosition(position); }

Vec3 Rigidbody::TakeVelocityChange(float seconds) {
    const float m = EffectiveMass();
    const Vec3 dv =
        pendingForce_ * seconds / m + pendingAcceleration_ * seconds + pendingImpulse_ / m + pendingVelocityChange_;
    pendingForce_ = pendingAcceleration_ = pendingImpulse_ = pendingVelocityChange_ = Vec3(0);
    return dv;
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = GetEngine().Service<PhysicsWorld>()) world->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveRigidbody(*this);
}

void Rigidbody::Bind(ClassBuilder<Rigidbody>& c) {
    // Mass is bound through its setter, not the field, so a change by name rebuilds the bodies.
    c.Property<float>("mass", &Rigidbody::Mass, &Rigidbody::SetMass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Property<bool>("useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity)
        .Property<bool>("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic)
        .Property<Vec3>("velocity", &Rigidbody::Velocity, &Rigidbody::SetVelocity)
        .Property<Vec3>("angularVelocity", &Rigidbody::AngularVelocity, &Rigidbody::SetAngularVelocity);
}

} // namespace pv
