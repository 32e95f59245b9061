/*
 * Checks the polygon made for a partly filled image, in a unit square with y upward. Each case
 * compares the polygon's area with the fill amount, then probes a point that must be covered and
 * one that must not, which pins down both how much is filled and on which side. Area and Inside
 * take the corners in order and join the last to the first.
 */
#include <gtest/gtest.h>

#include "app/player/FillShape.h"

using namespace pv;
using namespace pv::app;

namespace {
// The shoelace formula: the cross products of neighbouring corners add up to twice the signed
// area. The unit square sums to 2 or -2 by its winding, and both give 1; an empty polygon gives 0.
float Area(const std::vector<Vec2>& p) {
    float twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

// Whether a point lies inside a convex polygon (either winding).
bool Inside(const std::vector<Vec2>& p, Vec2 q) {
    int sign = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        const float cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        // A point on the edge's line, or an edge between two equal corners, tells no side, so it
        // is passed over.
        if (std::abs(cross) < 1e-6f) continue;
        const int s = cross > 0 ? 1 : -1;
        // A point inside a convex polygon is on the same side of each edge; the first clear side
        // sets the sign and a later opposite one means outside.
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}
} // namespace

TEST(FillShape, ShowsTheFilledFractionOfTheRect) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 shown, hidden;
    };
    // In the second case, 0.3 from the right edge fills x 0.7..1, so 0.8 is shown and 0.6 hidden.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
        {FillMethod::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
        {FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {FillMethod::Vertical, 1, true, 0.5f, {0.5f, 0.75f}, {0.5f, 0.25f}},
        // Clockwise from the bottom: the lower-left quarter first; counter-clockwise: the lower-right.
        {FillMethod::Radial360, 0, true, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
        {FillMethod::Radial360, 0, false, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {FillMethod::Radial360, 1, true, 0.5f, {0.75f, 0.25f}, {0.25f, 0.75f}},
        // Around the bottom-left corner, clockwise starts at the top edge.
        {FillMethod::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {FillMethod::Radial90, 0, false, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
        {FillMethod::Radial180, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {FillMethod::Radial180, 2, false, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
    };
    for (const Case& c : cases) {
        const auto shape = FillShape::Polygon(c.method, c.origin, c.clockwise, c.amount);
        const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                                 std::to_string(c.origin) + (c.clockwise ? " clockwise" : " counter-clockwise");
        EXPECT_NEAR(Area(shape), c.amount, 1e-4f) << what;
        EXPECT_TRUE(Inside(shape, c.shown)) << what;
        EXPECT_FALSE(Inside(shape, c.hidden)) << what;
    }
}

TEST(FillShape, NothingAtZeroAndTheWholeRectAtOne) {
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90, FillMethod::Radial180,
                              FillMethod::Radial360}) {
        EXPECT_TRUE(FillShape::Polygon(method, 0, true, 0).empty());
        // At a full fill the origin and direction must make no difference to the area.
        EXPECT_NEAR(Area(FillShape::Polygon(method, 3, false, 1)), 1, 1e-4f);
        EXPECT_NEAR(Area(FillShape::Polygon(method, 1, true, 7)), 1, 1e-4f) << "amounts above 1 fill the whole rect";
    }
}
