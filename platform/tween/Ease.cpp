/*
 * Maps a tween's progress to an eased fraction: Evaluate clamps t and picks the formula for the
 * curve. The quad, cubic and bounce InOut curves are joined from two halves that meet at 0.5 when
 * t is 0.5.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pv {

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

float OutBounce(float t) {
    // Four parabolic arcs, each bounce a quarter as high as the one before.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // Centres t on this arc, which dips to 0.75 in the middle and is back at 1 at both ends:
        // 7.5625 * (0.5 / 2.75)^2 = 0.25.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// OutBounce turned around in both time and value, so it starts at 1 - OutBounce(1) = 0.
float InBounce(float t) { return 1 - OutBounce(1 - t); }

} // namespace

float Evaluate(Ease ease, float t) {
    // The formulas fit only 0..1: OutQuad at t = 2 would be back at 0.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        const float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        const float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? InBounce(t * 2) * 0.5f : OutBounce(t * 2 - 1) * 0.5f + 0.5f;
    }
    return t;
}

} // namespace pv
