#pragma once
// Vector and rotation types of the engine. Y is up, +Z is forward, +X is right; angles in degrees.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

/// Linear RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

/// Rotation from Euler angles in degrees, applied roll (Z), then pitch (X), then yaw (Y).
Quat EulerToQuat(Vec3 degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of EulerToQuat.
Vec3 QuatToEuler(Quat q);
/// Rotation whose forward (+Z) points along direction, with up as close to the given up as possible.
Quat LookRotation(Vec3 direction, Vec3 up = Vec3(0, 1, 0));

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

} // namespace pv
