#pragma once
#include <algorithm>

#include "platform/engine/Math.h"

namespace pv {

/// The screen the UI is laid out against, in pixels. The player scales pointer positions to it.
inline constexpr Vec2 kReferenceScreen{1280, 720};

/// An axis-aligned rectangle of UI space: pixels, origin at the bottom-left corner, y up.
struct UiRect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    /// The rectangle spanned by two corners given in any order.
    static UiRect Spanning(Vec2 a, Vec2 b) { return {glm::min(a, b), glm::max(a, b)}; }

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    /// Edges count as inside, so a point on the border of two buttons hits the upper one.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

} // namespace pv
