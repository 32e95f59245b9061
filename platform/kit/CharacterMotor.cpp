/*
 * Turns a movement input and a look point into rotation, velocity and animator parameters.
 * OnLateFrame reads the input after the brain has written it and stores velocity_, which
 * OnPhysicsStep then applies until the next late frame replaces it. Both ask for the pause and the
 * death themselves, because a stored velocity outlives the frame that set it. Weapon choice runs
 * apart from this: currentWeapon counts from 1 and decides which gun object is active.
 */
#include "platform/kit/CharacterMotor.h"

#include <cmath>
#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/KitService.h"
#include "platform/kit/Weapon.h"

namespace pv {

namespace {
constexpr float kLookAheadDistance = 10;

Vec3 Planar(Vec3 v) { return {v.x, 0, v.z}; }

// Diagonal input {1, 0, 1} has length 1.41 and is cut to 1, so it is no faster than straight
// input; 0.5 stays half speed.
float ClampedLength(Vec3 v) { return std::min(glm::length(v), 1.0f); }
} // namespace

void CharacterMotor::Bind(ClassBuilder<CharacterMotor>& c) {
    c.Field("moveSpeed", &CharacterMotor::moveSpeed)
        .Field("turnSpeed", &CharacterMotor::turnSpeed)
        .Field("inputMovement", &CharacterMotor::inputMovement)
        .Field("lookTarget", &CharacterMotor::lookTarget)
        .Field("weapons", &CharacterMotor::weapons)
        .Field("currentWeapon", &CharacterMotor::currentWeapon)
        .Method("SelectWeapon", &CharacterMotor::SelectWeapon)
        .Method("Respawn", &CharacterMotor::Respawn);
}

void CharacterMotor::OnCreate() {
    LookAhead();
    animator_ = GetGameObject().GetInChildren<Animator>(true);
}

void CharacterMotor::OnStart() { ShowOnlyCurrentWeapon(); }

void CharacterMotor::SelectWeapon(int index) {
    // With two guns, 0 to 2 pass and -1 or 3 is refused. 0 has no entry in the list, so the
    // empty-slot test starts at 1.
    if (index < 0 || index > static_cast<int>(weapons.size()) || (index > 0 && !weapons[index - 1])) {
        LogWarning(fmt::format("CharacterMotor: no weapon {} on '{}'", index, Name()));
        return;
    }
    currentWeapon = index;
    ShowOnlyCurrentWeapon();
}

Weapon* CharacterMotor::CurrentWeapon() const {
    // The field is public and bound, so it can hold a value that SelectWeapon never checked.
    if (currentWeapon < 1 || currentWeapon > static_cast<int>(weapons.size())) return nullptr;
    GameObject* gun = weapons[currentWeapon - 1].Get();
    return gun ? gun->GetInChildren<Weapon>(true) : nullptr;
}

void CharacterMotor::ShowOnlyCurrentWeapon() {
    // With currentWeapon 0 no entry matches, which switches every gun off.
    for (std::size_t i = 0; i < weapons.size(); ++i)
        if (GameObject* gun = weapons[i].Get()) gun->SetActive(static_cast<int>(i) + 1 == currentWeapon);
}

void CharacterMotor::Respawn() {
    if (CharacterHealth* health = Get<CharacterHealth>()) health->Revive();
    velocity_ = {0, 0, 0};
    inputMovement = {0, 0, 0};
    // Drops the look point from before the death, so the body does not swing round to it.
    LookAhead();
    SendMessage("OnRespawn");
}

void CharacterMotor::LookAhead() {
    const Transform& t = GetTransform();
    lookTarget = t.Position() + Planar(t.Forward()) * kLookAheadDistance;
}

bool CharacterMotor::IsDead() const {
    const CharacterHealth* health = Get<CharacterHealth>();
    return health && health->IsDead();
}

void CharacterMotor::OnLateFrame() {
    if (KitService::IsGamePaused(GetEngine())) return;
    if (IsDead()) {
        // Clearing the velocity also brings the animator's Speed down to 0.
        velocity_ = {0, 0, 0};
        UpdateAnimator();
        return;
    }
    TurnTowardsLookTarget(GetEngine().GetClock().DeltaTime());
    const Vec3 planar = Planar(inputMovement);
    const float amount = ClampedLength(planar);
    // A zero vector cannot be normalized, hence the test. Input {3, 0, 4} at moveSpeed 4 gives
    // direction {0.6, 0, 0.8}, amount 1 and velocity {2.4, 0, 3.2}.
    velocity_ = amount > 0 ? glm::normalize(planar) * amount * moveSpeed : Vec3{0, 0, 0};
    UpdateAnimator();
}

Animator* CharacterMotor::GetAnimator() const { return animator_.Get(); }

void CharacterMotor::UpdateAnimator() {
    Animator* animator = animator_.Get();
    if (!animator) return;
    // Only what the controller declares: an undeclared parameter would log a warning.
    if (animator->HasParameter("Speed"))
        animator->SetFloat("Speed", moveSpeed > 0 ? glm::length(velocity_) / moveSpeed : 0.0f);
    if (animator->HasParameter("Dead")) animator->SetBool("Dead", IsDead());
}

void CharacterMotor::OnPhysicsStep() {
    if (KitService::IsGamePaused(GetEngine()) || IsDead()) return;
    const float seconds = GetEngine().GetClock().DeltaTime();
    CharacterController* controller = Get<CharacterController>();
    if (!controller) {
        GetTransform().Translate(velocity_ * seconds);
        return;
    }
    // In a physics world the body falls and slides along what it meets; without one (tools,
    // tests) it just moves.
    if (GetEngine().Service<PhysicsWorld>() && controller->IsInWorld())
        controller->SimpleMove(velocity_);
    else
        controller->Move(velocity_ * seconds);
}

void CharacterMotor::TurnTowardsLookTarget(float seconds) {
    Transform& t = GetTransform();
    const Vec3 toTarget = Planar(lookTarget - t.Position());
    // A target straight above or below has no heading; atan2 would give 0 and turn the body to yaw
    // 0.
    if (glm::length(toTarget) < 1e-3f) return;
    const Vec3 forward = Planar(t.Forward());
    const float current = std::atan2(forward.x, forward.z);
    const float wanted = std::atan2(toTarget.x, toTarget.z);
    // Wraps the difference to half a turn either way: from 170 to -170 degrees the raw -340
    // becomes +20, the short way round.
    float delta = std::remainder(wanted - current, glm::two_pi<float>());
    const float step = glm::radians(turnSpeed) * seconds;
    // At 540 degrees per second and a 0.01 s frame the step is 5.4 degrees; a smaller difference
    // is taken whole, so the body lands on the target without overshooting.
    if (std::abs(delta) > step) delta = std::copysign(step, delta);
    const float yaw = glm::degrees(current + delta);
    t.SetRotation(EulerToQuat({0, yaw, 0}));
}

} // namespace pv
