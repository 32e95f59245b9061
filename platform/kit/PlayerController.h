#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

class CharacterHealth;
class CharacterMotor;
class Input;
class TouchFireButton;
class TouchStick;

/// The player's brain: turns the controls into the motor's movement input and look point, aims
/// where the view points and fires the gun in hand while the fire control is held. There is one in
/// the gameplay scene; the game finds it by type. Its death asks the game to fail the mission after
/// 3 s, once per life (the motor's Respawn starts a new life). While the animation controller's
/// "Carry" parameter is set the player carries someone and does not fire.
class PlayerController : public Behaviour {
public:
    /// Degrees of turn per unit of pointer movement.
    float aimSensitivity = 0.2f;
    /// Lowest and highest aim pitch, in degrees (positive looks up).
    float minPitch = -40;
    float maxPitch = 60;
    /// Height above the feet from which shots leave.
    float shoulderHeight = 1.5f;
    /// Read the controls from the engine's input (W A S D or the arrows move, the pointer aims, the
    /// primary pointer button fires; with on-screen touch controls shown and fingers on the screen,
    /// a stick adds to the keys' movement, a fire button fires and other fingers' drags aim). Off, the fields below are
    /// left to whoever drives the player.
    bool useInput = true;

    // What the controls ask for this frame (filled from the input, or by a test or tool).
    /// x: right, y: forward, relative to the aim; each in -1..1.
    Vec2 moveInput{0, 0};
    /// Aim heading in degrees about the vertical axis (0 looks along +z) and pitch (up positive).
    float aimYaw = 0;
    float aimPitch = 0;
    bool fireHeld = false;

    static void Bind(ClassBuilder<PlayerController>& c);

    CharacterMotor* Motor() const;
    CharacterHealth* Health() const;
    /// Unit vector of the current aim.
    Vec3 AimDirection() const;
    /// Whether the animation controller's "Carry" parameter is set.
    bool IsCarrying() const;
    /// Turns the aim by pointer movement (dx right, dy up).
    void Look(Vec2 pointerDelta);

    /// The death message: reported to the game once per life.
    void OnDead();
    /// Sent by the motor's Respawn.
    void OnRespawn();

    void OnFrame() override;

protected:
    void OnCreate() override;

private:
    struct TouchControls {
        std::vector<TouchStick*> sticks;
        std::vector<TouchFireButton*> fireButtons;
        bool empty() const { return sticks.empty() && fireButtons.empty(); }
        bool Holds(int touchId) const;
    };
    void ReadInput();
    TouchControls FindTouchControls() const;
    void ReadTouchControls(const Input& input, const TouchControls& controls);
    void DriveMotor(CharacterMotor& motor);
    void Fire(CharacterMotor& motor);

    bool deathReported_ = false;
};

} // namespace pv
