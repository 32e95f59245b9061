/*
 * Turns a fill method, origin, direction and amount into the corners of the visible part of a unit
 * square. Straight fills become a rectangle directly. Radial fills look up a pivot and a start
 * angle, then sweep from there, casting a ray to the square's border at the start, at each corner
 * passed and at the end. Nothing is kept between calls.
 */
#include "app/player/FillShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pv::app {

namespace {
constexpr float kEpsilon = 1e-5f;

float Radians(float degrees) { return degrees * 3.14159265358979f / 180.0f; }

// The rectangle [min, max] of the unit square, corners counter-clockwise.
std::vector<Vec2> Box(Vec2 min, Vec2 max) { return {min, {max.x, min.y}, max, {min.x, max.y}}; }

struct Range {
    Vec2 centre;
    float low; ///< degrees; the range runs low .. low + span
};
} // namespace

// The amount is clamped to 0..1 and the origin to 0..3, which keeps the table lookups below in
// bounds.
std::vector<Vec2> FillShape::Polygon(FillMethod method, int origin, bool clockwise, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return {};
    origin = std::clamp(origin, 0, 3);
    switch (method) {
    case FillMethod::Horizontal: return origin == 1 ? Box({1 - amount, 0}, {1, 1}) : Box({0, 0}, {amount, 1});
    case FillMethod::Vertical: return origin == 1 ? Box({0, 1 - amount}, {1, 1}) : Box({0, 0}, {1, amount});
    case FillMethod::Radial90:
    case FillMethod::Radial180: {
        static constexpr Range kCorners[] = {{{0, 0}, 0}, {{0, 1}, 270}, {{1, 1}, 180}, {{1, 0}, 90}};
        static constexpr Range kEdges[] = {{{0.5f, 0}, 0}, {{0, 0.5f}, -90}, {{0.5f, 1}, 180}, {{1, 0.5f}, 90}};
        const bool quarter = method == FillMethod::Radial90;
        const Range& range = (quarter ? kCorners : kEdges)[origin];
        const float span = quarter ? 90.0f : 180.0f;
        // A clockwise sweep starts at the high end and runs backwards: a quarter fill at origin 0
        // with amount 0.5 goes from 90 down to 45 degrees, a counter-clockwise one from 0 up to
        // 45.
        return clockwise ? Radial(range.centre, range.low + span, -span * amount)
                         : Radial(range.centre, range.low, span * amount);
    }
    case FillMethod::Radial360: {
        static constexpr float kStart[] = {-90, 0, 90, 180};
        return Radial({0.5f, 0.5f}, kStart[origin], (clockwise ? -360.0f : 360.0f) * amount);
    }
    }
    return {};
}

// The centre, then the boundary at the start angle, every corner the sweep passes, and the end.
std::vector<Vec2> FillShape::Radial(Vec2 centre, float startDegrees, float sweepDegrees) {
    const float direction = sweepDegrees < 0 ? -1.0f : 1.0f;
    const float extent = std::abs(sweepDegrees);
    std::vector<float> along{0.0f};
    for (Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
        const Vec2 d = corner - centre;
        if (glm::length(d) < kEpsilon) continue;
        const float degrees = std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;
        // Degrees travelled from the start in the sweep's direction, wrapped to 0..360, so that
        // sorting gives the order in which corners are met.
        float t = std::fmod((degrees - startDegrees) * direction, 360.0f);
        if (t < 0) t += 360.0f;
        // Corners at either end are left out, because the start and end points are added anyway
        // and would be doubled.
        if (t > kEpsilon && t < extent - kEpsilon) along.push_back(t);
    }
    along.push_back(extent);
    std::sort(along.begin(), along.end());
    std::vector<Vec2> polygon{centre};
    for (float t : along) polygon.push_back(ToBoundary(centre, startDegrees + direction * t));
    // Keep the corners counter-clockwise, as the rest of the drawing expects.
    if (direction < 0) std::reverse(polygon.begin() + 1, polygon.end());
    return polygon;
}

Vec2 FillShape::ToBoundary(Vec2 centre, float degrees) {
    const Vec2 d{std::cos(Radians(degrees)), std::sin(Radians(degrees))};
    float best = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        // The ray is parallel to this axis's sides; the cosine of 90 degrees is not exactly zero
        // in float, hence a tolerance.
        if (std::abs(d[axis]) < 1e-7f) continue;
        for (float plane : {0.0f, 1.0f}) {
            const float t = (plane - centre[axis]) / d[axis];
            // Skips sides behind the pivot and the side it lies on, which would otherwise give the
            // pivot itself as the nearest hit.
            if (t <= kEpsilon) continue;
            const float other = centre[1 - axis] + d[1 - axis] * t;
            if (other >= -kEpsilon && other <= 1 + kEpsilon) best = std::min(best, t);
        }
    }
    if (best == std::numeric_limits<float>::max()) return centre;
    return glm::clamp(centre + d * best, Vec2(0, 0), Vec2(1, 1));
}

} // namespace pv::app
