#include "platform/kit/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/input/Input.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/KitService.h"
#include "platform/kit/TouchFireButton.h"
#include "platform/kit/TouchStick.h"
#include "platform/kit/Weapon.h"

namespace pv {

namespace {
constexpr float kFailDelaySeconds = 3;
constexpr float kLookDistance = 10;
} // namespace

void PlayerController::Bind(ClassBuilder<PlayerController>& c) {
    c.Field("aimSensitivity", &PlayerController::aimSensitivity)
        .Field("minPitch", &PlayerController::minPitch)
        .Field("maxPitch", &PlayerController::maxPitch)
        .Field("shoulderHeight", &PlayerController::shoulderHeight)
        .Field("useInput", &PlayerController::useInput)
        .Field("moveInput", &PlayerController::moveInput)
        .Field("aimYaw", &PlayerController::aimYaw)
        .Field("aimPitch", &PlayerController::aimPitch)
        .Field("fireHeld", &PlayerController::fireHeld)
        .Method("OnDead", &PlayerController::OnDead)
        .Method("OnRespawn", &PlayerController::OnRespawn);
}

void PlayerController::OnCreate() {
    const Vec3 forward = GetTransform().Forward();
    aimYaw = glm::degrees(std::atan2(forward.x, forward.z));
}

CharacterMotor* PlayerController::Motor() const { return Get<CharacterMotor>(); }
CharacterHealth* PlayerController::Health() const { return Get<CharacterHealth>(); }

Vec3 PlayerController::AimDirection() const {
    const float yaw = glm::radians(aimYaw);
    const float pitch = glm::radians(aimPitch);
    return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

void PlayerController::Look(Vec2 pointerDelta) {
    aimYaw = std::remainder(aimYaw + pointerDelta.x * aimSensitivity, 360.0f);
    aimPitch = std::clamp(aimPitch + pointerDelta.y * aimSensitivity, minPitch, maxPitch);
}

void PlayerController::OnFrame() {
    if (KitService::IsGamePaused(GetEngine())) return;
    CharacterMotor* motor = Motor();
    if (!motor) return;
    if (const CharacterHealth* health = Health(); health && health->IsDead()) {
        motor->inputMovement = {0, 0, 0};
        return;
    }
    ReadInput();
    DriveMotor(*motor);
    if (fireHeld && !IsCarrying()) Fire(*motor);
}

void PlayerController::ReadInput() {
    const Input* input = useInput ? GetEngine().Service<Input>() : nullptr;
    if (!input) return;
    const auto axis = [&](KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) {
        const bool up = input->GetKey(plus) || input->GetKey(plusAlt);
        const bool down = input->GetKey(minus) || input->GetKey(minusAlt);
        return (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
    };
    moveInput = {axis(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow),
                 axis(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow)};
    const TouchControls controls = FindTouchControls();
    if (input->Touches().empty() || controls.empty()) {
        Look(input->PointerDelta());
        fireHeld = input->GetKey(KeyCode::PointerPrimary);
    } else {
        ReadTouchControls(*input, controls);
    }
}

PlayerController::TouchControls PlayerController::FindTouchControls() const {
    TouchControls controls;
    for (TouchStick* stick : GetEngine().FindComponents<TouchStick>())
        if (TouchClaim::IsShown(*stick) && stick->IsEnabled()) controls.sticks.push_back(stick);
    for (TouchFireButton* button : GetEngine().FindComponents<TouchFireButton>())
        if (TouchClaim::IsShown(*button) && button->IsEnabled()) controls.fireButtons.push_back(button);
    return controls;
}

// With the on-screen controls shown, fingers play: the sticks add to the keys' movement, a fire
// button fires, and any other finger dragged over the screen looks (it never fires by itself).
void PlayerController::ReadTouchControls(const Input& input, const TouchControls& controls) {
    Vec2 move = moveInput;
    for (TouchStick* stick : controls.sticks) move += stick->Value();
    moveInput = glm::clamp(move, Vec2(-1, -1), Vec2(1, 1));
    fireHeld = false;
    for (TouchFireButton* button : controls.fireButtons) fireHeld = fireHeld || button->IsHeld();
    for (const Input::Touch& touch : input.Touches())
        if (!controls.Holds(touch.id)) Look(touch.delta);
}

bool PlayerController::TouchControls::Holds(int touchId) const {
    return std::ranges::any_of(sticks, [&](TouchStick* s) { return s->Holds(touchId); }) ||
           std::ranges::any_of(fireButtons, [&](TouchFireButton* b) { return b->Holds(touchId); });
}

bool PlayerController::IsCarrying() const {
    const CharacterMotor* motor = Motor();
    const Animator* animator = motor ? motor->GetAnimator() : nullptr;
    return animator && animator->HasParameter("Carry") && animator->GetBool("Carry");
}

void PlayerController::DriveMotor(CharacterMotor& motor) {
    const float yaw = glm::radians(aimYaw);
    const Vec3 forward{std::sin(yaw), 0, std::cos(yaw)};
    const Vec3 right{forward.z, 0, -forward.x};
    Vec3 move = right * moveInput.x + forward * moveInput.y;
    if (glm::length(move) > 1) move = glm::normalize(move);
    motor.inputMovement = move;
    motor.lookTarget = GetTransform().Position() + forward * kLookDistance;
}

void PlayerController::Fire(CharacterMotor& motor) {
    Weapon* weapon = motor.CurrentWeapon();
    if (!weapon || !weapon->IsActiveAndEnabled()) return;
    weapon->TryFire(GetTransform().Position() + kUp * shoulderHeight, AimDirection(), GetGameObject());
}

void PlayerController::OnDead() {
    if (deathReported_) return;
    deathReported_ = true;
    if (CharacterMotor* motor = Motor()) motor->inputMovement = {0, 0, 0};
    KitService::ReportPlayerDied(GetEngine(), kFailDelaySeconds);
}

void PlayerController::OnRespawn() { deathReported_ = false; }

} // namespace pv
