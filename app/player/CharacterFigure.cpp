/*
 * Computes the matrices that place a character's meshes, with a procedural pose put in between.
 * Model looks for the motor on the mesh's object or above it, and Pose builds the movement from
 * the animator, the motor and the health. FitToCollider comes in only for the built-in capsule on
 * the character's own object. Nothing is stored or written back: the same state and time give the
 * same matrix.
 */
#include "app/player/CharacterFigure.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/CharacterMotor.h"

namespace pv::app {

namespace {
constexpr float kStepsPerSecond = 1.6f; ///< at full speed
constexpr float kBobHeight = 0.06f;
constexpr float kLeanDegrees = 8;
constexpr float kSwayDegrees = 3;
constexpr float kCarryLeanDegrees = -7;

glm::mat4 RotateX(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), {1, 0, 0}); }
glm::mat4 RotateZ(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), {0, 0, 1}); }

// An animator with a "Speed" parameter decides alone, even when it reads 0. Otherwise 3 units per
// second with a moveSpeed of 6 gives 0.5, and a moveSpeed of 0 counts as standing still instead of
// dividing by zero.
float SpeedFraction(const CharacterMotor& motor, const Animator* animator) {
    if (animator && animator->HasParameter("Speed")) return std::clamp(animator->GetFloat("Speed"), 0.0f, 1.0f);
    return motor.moveSpeed > 0 ? std::clamp(glm::length(motor.Velocity()) / motor.moveSpeed, 0.0f, 1.0f) : 0.0f;
}

// Either source is enough: a health that is not dead, or is missing, still leaves the decision to
// the animator's "Dead".
bool IsDead(const CharacterMotor& motor, const Animator* animator) {
    if (const CharacterHealth* health = motor.GetGameObject().Get<CharacterHealth>(); health && health->IsDead())
        return true;
    return animator && animator->HasParameter("Dead") && animator->GetBool("Dead");
}

// Without a collider the character is taken to be of the kit's usual size.
float BodyRadius(const GameObject& character) {
    if (const auto* c = character.Get<CharacterController>()) return c->radius;
    if (const auto* c = character.Get<CapsuleCollider>()) return c->radius;
    return 0.4f;
}
} // namespace

glm::mat4 CharacterFigure::Pose(const CharacterMotor& motor, double time) {
    const Animator* animator = motor.GetAnimator();
    // Turning by -90 degrees about the feet puts the body's axis at ground level; raising it by
    // the radius makes the back rest on the ground instead of sinking in. Death overrides bob,
    // lean and sway.
    if (IsDead(motor, animator))
        return glm::translate(glm::mat4(1.0f), {0, BodyRadius(motor.GetGameObject()), 0}) * RotateX(-90);
    const float speed = SpeedFraction(motor, animator);
    // The phase depends on time alone and speed scales only the amplitudes, so a change of speed
    // cannot make the cycle jump. The remainder is taken in double before narrowing, which keeps
    // the motion smooth at large times. At 0.15625 s a quarter cycle has passed, the sine is 1 and
    // the bob at full speed is 0.06.
    const float phase =
        static_cast<float>(std::fmod(time * kStepsPerSecond * 2 * 3.14159265358979, 2 * 3.14159265358979));
    // The absolute value gives two rises per cycle, one for each side of the sway.
    const float bob = kBobHeight * speed * std::abs(std::sin(phase));
    float lean = kLeanDegrees * speed;
    // Added to the walking lean, not replacing it: -7 degrees when standing and 8 - 7 = 1 at full
    // speed.
    if (animator && animator->HasParameter("Carry") && animator->GetBool("Carry")) lean += kCarryLeanDegrees;
    return glm::translate(glm::mat4(1.0f), {0, bob, 0}) * RotateX(lean) *
           RotateZ(kSwayDegrees * speed * std::sin(phase));
}

glm::mat4 CharacterFigure::FitToCollider(const GameObject& character) {
    // These defaults leave the unit capsule at its own size, raised by 1 so that it stands on the
    // origin.
    Vec3 centre{0, 1, 0};
    float radius = 0.5f, height = 2;
    if (const auto* c = character.Get<CharacterController>()) {
        centre = c->center;
        radius = c->radius;
        height = c->height;
    } else if (const auto* c = character.Get<CapsuleCollider>()) {
        centre = c->center;
        radius = c->radius;
        height = c->height;
    }
    // The mesh has radius 0.5 and height 2, hence the factors: a radius of 0.4 and a height of 1.8
    // scale it by 0.8, 0.9 and 0.8.
    return glm::scale(glm::translate(glm::mat4(1.0f), centre), {2 * radius, height / 2, 2 * radius});
}

std::optional<glm::mat4> CharacterFigure::Model(const GameObject& meshObject, bool unitCapsule, double time) {
    const CharacterMotor* motor = meshObject.GetInParent<CharacterMotor>();
    if (!motor) return std::nullopt;
    const GameObject& character = motor->GetGameObject();
    const glm::mat4 root = character.GetTransform().LocalToWorld();
    const glm::mat4 pose = Pose(*motor, time);
    if (&character == &meshObject) return unitCapsule ? root * pose * FitToCollider(character) : root * pose;
    // The inverse brings the child's placement into the character's space, the pose moves it there
    // about the feet, and root takes it back to the world. All child meshes thus move as one body,
    // and with an identity pose the result is the child's own matrix. On the character's own
    // object the inverse would cancel, which is why the line above omits it.
    return root * pose * glm::inverse(root) * meshObject.GetTransform().LocalToWorld();
}

} // namespace pv::app
