#pragma once
#include "platform/engine/object/Component.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/ui/UiRect.h"

namespace pv {

/// The layout rectangle of a UI object, kept beside its Transform. The rectangle is placed in the
/// parent's rectangle by anchors (fractions of the parent), a pivot (fraction of its own size) and
/// an offset of the pivot from the anchors; the Transform's local scale scales it about the pivot.
/// The Transform's position is not used for UI layout.
class RectTransform final : public Component {
public:
    /// Offset in pixels of the pivot from the anchor reference point.
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    /// Size in pixels added to the span of the anchors (the whole size when both anchors coincide).
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }
    /// Fractions (0..1) of its own size; the point it is placed and scaled by.
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }
    /// Fractions (0..1) of the parent rectangle.
    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 a) { anchorMax_ = a; }

    /// The rectangle in its own unscaled space, relative to its pivot (width and height are its size).
    UiRect LocalRect(Vec2 screen = kReferenceScreen) const;
    /// The rectangle on screen (parents' and own scale applied).
    UiRect ScreenRect(Vec2 screen = kReferenceScreen) const;
    float Width(Vec2 screen = kReferenceScreen) const { return LocalRect(screen).Width(); }
    float Height(Vec2 screen = kReferenceScreen) const { return LocalRect(screen).Height(); }

    /// Where an object's local space lands on screen: screen = origin + scale * local, and the
    /// object's own rectangle in that local space.
    struct Frame {
        Vec2 origin{0, 0};
        Vec2 scale{1, 1};
        UiRect local;
        UiRect OnScreen() const { return UiRect::Spanning(origin + scale * local.min, origin + scale * local.max); }
    };
    /// The frame of any object in a UI tree: a root canvas spans the screen (a world-space one is
    /// its own rect in canvas units), an object without a rect transform shares its parent's frame.
    static Frame FrameOf(const Transform& transform, Vec2 screen);

    static void Bind(ClassBuilder<RectTransform>& c);

private:
    Frame PlaceIn(const Frame& parent) const;
    Frame OwnFrame() const;

    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
};

} // namespace pv
