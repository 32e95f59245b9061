#pragma once
#include "platform/engine/reflection/EnumTable.h"

namespace pv {

/// What a clip does at its end. The values are the ones scene data authors.
enum class WrapMode {
    Default = 0,      ///< the clip's own setting (Once for a clip that has none)
    Once = 1,         ///< stops at the end (at the start, playing backwards)
    Loop = 2,         ///< starts again from the other end
    PingPong = 4,     ///< turns round at each end
    ClampForever = 8, ///< holds the end pose and keeps playing
};
/// The names scene files and scenarios use.
inline constexpr EnumEntry<WrapMode> kWrapModeNames[] = {{"Default", WrapMode::Default},
                                                         {"Once", WrapMode::Once},
                                                         {"Loop", WrapMode::Loop},
                                                         {"PingPong", WrapMode::PingPong},
                                                         {"ClampForever", WrapMode::ClampForever}};

} // namespace pv
