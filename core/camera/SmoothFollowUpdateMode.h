#pragma once

/// When the follow camera moves: in the late per-frame step, or in the physics step.
enum class SmoothFollowUpdateMode { Late = 0, Fixed = 1 };
