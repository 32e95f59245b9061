#pragma once
#include "platform/engine/reflection/EnumTable.h"

/// When the follow camera moves: in the late per-frame step, or in the physics step.
enum class SmoothFollowUpdateMode { Late = 0, Fixed = 1 };
/// The names scene files and scenarios use.
inline constexpr pv::EnumEntry<SmoothFollowUpdateMode> kSmoothFollowUpdateModeNames[] = {
    {"Late", SmoothFollowUpdateMode::Late}, {"Fixed", SmoothFollowUpdateMode::Fixed}};
