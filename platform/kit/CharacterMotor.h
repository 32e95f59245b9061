#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

class Animator;
class CharacterHealth;
class GameObject;
class Weapon;

/// Moves and turns a character as its brain (the player controller or the enemy AI) asks: each
/// frame the brain writes a movement input and a point to look at; the motor's late per-frame step
/// turns the body towards the look point and sets the velocity, and its movement step (the physics
/// step) carries the body along. Both steps do nothing while the game is paused, and a dead
/// character does not move. The motor also holds the character's weapons, and keeps the
/// animation controller's "Speed" (fraction of full speed) and "Dead" parameters up to date where
/// the controller declares them.
class CharacterMotor : public Behaviour {
public:
    /// Speed in scene units per second at full input (an input of length 1).
    float moveSpeed = 4;
    /// Degrees per second the body turns towards the look point.
    float turnSpeed = 540;
    /// World-space movement input; its length (at most 1) is the fraction of `moveSpeed`.
    Vec3 inputMovement{0, 0, 0};
    /// World point the character turns to face (about the vertical axis only).
    Vec3 lookTarget{0, 0, 0};
    /// The character's guns; weapon index i (from 1) is entry i - 1.
    std::vector<Ref<GameObject>> weapons;
    /// The selected weapon; 0 is the put-away state (no gun in hand, e.g. while carrying).
    int currentWeapon = 0;

    static void Bind(ClassBuilder<CharacterMotor>& c);

    /// Takes weapon `index` in hand (0 puts the gun away); an index without a weapon is ignored.
    void SelectWeapon(int index);
    /// The gun in hand, or null.
    Weapon* CurrentWeapon() const;
    /// Full health again and alive where the character stands.
    void Respawn();
    /// Points the look target straight ahead, so the body keeps its heading.
    void LookAhead();
    /// The velocity the movement step applies, in scene units per second.
    Vec3 Velocity() const { return velocity_; }
    /// The character's animation controller (on it or a child), or null.
    Animator* GetAnimator() const;

    void OnStart() override;
    void OnLateFrame() override;
    void OnPhysicsStep() override;

protected:
    void OnCreate() override;

private:
    bool IsDead() const;
    void TurnTowardsLookTarget(float seconds);
    void ShowOnlyCurrentWeapon();
    void UpdateAnimator();

    Vec3 velocity_{0, 0, 0};
    Ref<Animator> animator_;
};

} // namespace pv
