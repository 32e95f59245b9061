#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Image.h"

namespace pv::app {

/// The part of a Filled image that shows, as a convex polygon in the unit square of its rect
/// (0, 0 bottom-left, 1, 1 top-right; corners in order, empty when nothing shows).
///   Horizontal: origin 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
///   Radial90: around a corner (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right).
///   Radial180: around the middle of an edge (0 bottom, 1 left, 2 top, 3 right).
///   Radial360: around the centre, starting at the origin's side (0 bottom, 1 right, 2 top, 3 left).
/// Radial fills sweep clockwise or counter-clockwise as the image says; a clockwise Radial90 or
/// Radial180 sweep starts at the end of its range that a clockwise turn leaves first.
class FillShape {
public:
    static std::vector<Vec2> Polygon(FillMethod method, int origin, bool clockwise, float amount);

private:
    static std::vector<Vec2> Radial(Vec2 centre, float startDegrees, float sweepDegrees);
    static Vec2 ToBoundary(Vec2 centre, float degrees);
};

} // namespace pv::app
