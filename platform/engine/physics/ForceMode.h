#pragma once
#include "platform/engine/reflection/EnumTable.h"

namespace pv {

/// How Rigidbody::AddForce reads its vector. The values are the ones scene data authors.
enum class ForceMode {
    Force = 0,          ///< newtons, applied over the next step: dv = F * step / mass
    Impulse = 1,        ///< newton-seconds, at once: dv = F / mass
    VelocityChange = 2, ///< metres per second, at once, mass ignored: dv = F
    Acceleration = 5,   ///< metres per second squared over the next step, mass ignored: dv = F * step
};
/// The names scene files and scenarios use.
inline constexpr EnumEntry<ForceMode> kForceModeNames[] = {{"Force", ForceMode::Force},
                                                           {"Impulse", ForceMode::Impulse},
                                                           {"VelocityChange", ForceMode::VelocityChange},
                                                           {"Acceleration", ForceMode::Acceleration}};

} // namespace pv
