/*
 * Moves an upright capsule and reports what it hit. SimpleMove turns a horizontal speed and the
 * gathered fall speed into a displacement for Move, which hands it to the physics world, or shifts
 * the transform directly when there is no world or the controller is not in it. The two share
 * grounded_, which decides in SimpleMove whether the fall starts over.
 */
#include "platform/engine/physics/CharacterController.h"

#include <algorithm>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/ContactTracker.h"
#include "platform/engine/physics/ControllerHit.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace pv {

std::unique_ptr<btCollisionShape> CharacterController::MakeShape(Vec3 scale) const {
    const Vec3 s = glm::abs(scale);
    const float r = radius * std::max(s.x, s.z);
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, height * s.y - 2 * r));
}

int CharacterController::Move(Vec3 motion) {
    Engine& engine = GetEngine();
    const Vec3 before = GetTransform().Position();
    std::vector<ControllerHit> hits;
    int flags = kNone;
    if (PhysicsWorld* world = GetEngine().Service<PhysicsWorld>(); world && IsInWorld()) {
        flags = world->MoveController(*this, motion, hits, grounded_);
    } else {
        GetTransform().SetPosition(before + motion);
        grounded_ = false;
    }
    const float dt = engine.GetClock().DeltaTime();
    // Taken from the distance actually covered, so a blocked move reads slower than the motion
    // asked for; a zero time step gives zero instead of a division by it.
    velocity_ = dt > 0 ? (GetTransform().Position() - before) / dt : Vec3(0);
    // Hits go out after the move, so that a receiver that moves the controller again starts clean.
    const Ref<CharacterController> self(this);
    for (const ControllerHit& hit : hits) {
        // A receiver may destroy this controller; the handle then reads as empty and the remaining
        // hits are dropped.
        if (!self) break;
        ContactTracker::Notify(engine, GetGameObject(), "OnControllerHit",
                               [&](Behaviour& b) { b.OnControllerHit(hit); });
    }
    return flags;
}

bool CharacterController::SimpleMove(Vec3 speed) {
    Engine& engine = GetEngine();
    const float dt = engine.GetClock().DeltaTime();
    const PhysicsWorld* world = engine.Service<PhysicsWorld>();
    const Vec3 gravity = world ? world->Gravity() : Vec3(0, -9.81f, 0);
    // On the ground the fall speed restarts at one step of gravity; in the air it adds up, by
    // -0.1962 a step for gravity -9.81 and dt 0.02.
    fallSpeed_ = grounded_ ? gravity * dt : fallSpeed_ + gravity * dt;
    Move((Vec3(speed.x, 0, speed.z) + fallSpeed_) * dt);
    return grounded_;
}

void CharacterController::Bind(ClassBuilder<CharacterController>& c) {
    c.Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit);
}

} // namespace pv
