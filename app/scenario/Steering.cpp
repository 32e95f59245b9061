/*
 * Stateless arithmetic for turning a view: YawTo and PitchTo give the aim wanted, Step limits the
 * turn towards it, and PointerFor converts that turn to pointer movement. Step returns the turn to
 * add, not the new aim.
 */
#include "app/scenario/Steering.h"

#include <algorithm>
#include <cmath>

namespace pv::app {

float Steering::HorizontalDistance(Vec3 from, Vec3 to) { return std::hypot(to.x - from.x, to.z - from.z); }

float Steering::YawTo(Vec3 from, Vec3 to) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    if (dx == 0 && dz == 0) return 0;
    return glm::degrees(std::atan2(dx, dz));
}

float Steering::PitchTo(Vec3 from, Vec3 to) {
    // The distance is never negative, so the angle stays within 90 degrees either way.
    return glm::degrees(std::atan2(to.y - from.y, HorizontalDistance(from, to)));
}

// From 350 to 10 the difference of -340 becomes a turn of 20.
float Steering::TurnBetween(float from, float to) { return std::remainder(to - from, 360.0f); }

Steering::Aim Steering::Step(Aim current, Aim wanted, float maxDegrees) {
    const float yaw = std::clamp(TurnBetween(current.yaw, wanted.yaw), -maxDegrees, maxDegrees);
    const float pitch = std::clamp(wanted.pitch - current.pitch, -maxDegrees, maxDegrees);
    return {yaw, pitch};
}

float Steering::Error(Aim a, Aim b) {
    return std::max(std::abs(TurnBetween(a.yaw, b.yaw)), std::abs(b.pitch - a.pitch));
}

Vec2 Steering::PointerFor(Aim turn, float sensitivity) { return {turn.yaw / sensitivity, turn.pitch / sensitivity}; }

} // namespace pv::app
