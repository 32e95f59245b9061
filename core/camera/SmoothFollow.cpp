/*
 * Moves a follow camera once per step, in the late or the physics callback depending on Mode. No
 * easing state is stored apart: Follow reads the camera's own transform, blends its yaw and height
 * toward the target's, and writes the result back for the next step to start from. The horizontal
 * distance is not eased but set outright.
 */
#include "core/camera/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace {

float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

/// Eases between two angles in degrees along the shorter way round.
float LerpAngle(float from, float to, float t) {
    // fmod leaves a value between -360 and 360, so one correction is enough. From 350 to 10: -340
    // becomes 20, and at t = 0.5 the result is 360, not wrapped back to 0.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

} // namespace

void SmoothFollow::Bind(pv::ClassBuilder<SmoothFollow>& c) {
    c.Field("target", &SmoothFollow::target)
        .Field("offset", &SmoothFollow::offset)
        .Field("distance", &SmoothFollow::distance)
        .Field("height", &SmoothFollow::height)
        .Field("heightDamping", &SmoothFollow::heightDamping)
        .Field("rotationDamping", &SmoothFollow::rotationDamping)
        .Field("X", &SmoothFollow::X)
        .Field("Y", &SmoothFollow::Y)
        .Field("Mode", &SmoothFollow::Mode);
}

void SmoothFollow::OnLateFrame() {
    if (Mode == SmoothFollowUpdateMode::Late) Follow(GetEngine().GetClock().DeltaTime());
}

void SmoothFollow::OnPhysicsStep() {
    if (Mode == SmoothFollowUpdateMode::Fixed) Follow(GetEngine().GetClock().DeltaTime());
}

void SmoothFollow::Follow(float deltaTime) {
    if (!target) return;
    pv::Transform& self = GetTransform();
    const pv::Vec3 targetPosition = target->Position();
    const float wantedYaw = target->EulerAngles().y + X;
    const float wantedHeight = targetPosition.y + height;

    // Damping times step time is the share of the gap closed now: 3 at 0.02 s closes 6 percent.
    // The clamp in the helpers makes a long step land on the target instead of overshooting.
    const float yaw = LerpAngle(self.EulerAngles().y, wantedYaw, rotationDamping * deltaTime);
    const float currentHeight = Lerp(self.Position().y, wantedHeight, heightDamping * deltaTime);

    pv::Vec3 position = targetPosition - pv::EulerToQuat({0, yaw, 0}) * pv::kForward * distance;
    // A pure yaw rotation keeps the forward vector level, so the height has to be put in
    // separately.
    position.y = currentHeight;
    self.SetPosition(position);
    // Must follow SetPosition, since the view direction depends on the new place. `offset` is
    // added along world axes and does not turn with the target.
    self.LookAt(targetPosition + offset);
}
