#pragma once

namespace pv {

/// Easing curves: how a tween's progress (0..1 of its duration) maps to the fraction of the way
/// from its start value to its end value. The usual Penner curves.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The curve a tween uses unless it is given another: starts fast, slows into the end value.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The curve's value at t (clamped to 0..1); 0 at t = 0 and 1 at t = 1 for every curve.
float Evaluate(Ease ease, float t);

} // namespace pv
