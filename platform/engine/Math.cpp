/*
 * Converts between Euler angles in degrees and quaternions, and builds rotations that face a
 * direction. The two conversions rely on the same yaw, pitch, roll order, so they must change
 * together.
 */
#include "platform/engine/Math.h"

#include <cmath>

namespace pv {

Quat EulerToQuat(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat yaw = glm::angleAxis(r.y, kUp);
    const Quat pitch = glm::angleAxis(r.x, kRight);
    const Quat roll = glm::angleAxis(r.z, kForward);
    return yaw * pitch * roll;
}

static float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // Values a rounding error below a full turn become 0; -90 has already become 270.
    if (w >= 360.0f - 1e-4f) w = 0;
    return w;
}

Vec3 QuatToEuler(Quat q) {
    // Inverse of yaw * pitch * roll (Y, X, Z); see the matrix decomposition of that order.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the value past 1, where asin gives NaN.
    const float sinPitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Beyond about 89.2 degrees of pitch, yaw and roll share an axis, so yaw takes the whole turn.
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

Quat LookRotation(Vec3 direction, Vec3 up) {
    if (glm::length(direction) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(direction);
    Vec3 r = glm::cross(up, f);
    // Facing straight up with the default up, the cross product vanishes; kForward then gives r =
    // (-1, 0, 0) and u = (0, 0, 1).
    if (glm::length(r) < 1e-6f) r = glm::cross(kForward, f).x != 0 ? glm::cross(kForward, f) : kRight;
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

} // namespace pv
