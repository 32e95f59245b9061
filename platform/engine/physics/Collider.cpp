/*
 * Ties a collider's lifetime to the physics world: enabling registers it, disabling removes it
 * with trigger exits, and destruction removes it silently because its derived part is already
 * gone.
 */
#include "platform/engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace pv {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this, false);
}

void Collider::SetTrigger(bool trigger) {
    // Changing the flag can change which collider carries the rigid body, so all bodies of the
    // object are rebuilt.
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    if (world_) world_->RebuildBodiesOf(GetGameObject());
}

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().Get<Rigidbody>(); }

void Collider::OnEnable() {
    if (PhysicsWorld* world = GetEngine().Service<PhysicsWorld>()) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::Bind(ClassBuilder<Collider>& c) {
    c.Property<bool>("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger).Field("center", &Collider::center);
}

} // namespace pv
