#include "platform/ui/RectTransform.h"

#include "platform/engine/object/GameObject.h"
#include "platform/ui/Canvas.h"

namespace pv {

namespace {
RectTransform::Frame ScreenFrame(Vec2 screen) { return {screen * 0.5f, {1, 1}, {-screen * 0.5f, screen * 0.5f}}; }
} // namespace

UiRect RectTransform::LocalRect(Vec2 screen) const { return FrameOf(GetTransform(), screen).local; }

UiRect RectTransform::ScreenRect(Vec2 screen) const { return FrameOf(GetTransform(), screen).OnScreen(); }

RectTransform::Frame RectTransform::FrameOf(const Transform& transform, Vec2 screen) {
    // Up to the root canvas (or the top), then down again, each rect placed in its parent's frame:
    // the way up is kept in a list, not on the call stack, so that any depth of nesting fits. A
    // world-space canvas is a frame of its own, in the world, not on the screen.
    std::vector<const RectTransform*> rects;
    Frame frame = ScreenFrame(screen);
    for (const Transform* t = &transform; t; t = t->Parent()) {
        const GameObject& object = t->GetGameObject();
        const Canvas* canvas = object.Get<Canvas>();
        if (canvas && canvas->IsWorldSpace()) {
            const RectTransform* rect = object.Get<RectTransform>();
            frame = rect ? rect->OwnFrame() : Frame{};
            break;
        }
        if (canvas && canvas->IsRootCanvas()) break;
        if (const RectTransform* rect = object.Get<RectTransform>()) rects.push_back(rect);
    }
    for (auto it = rects.rbegin(); it != rects.rend(); ++it) frame = (*it)->PlaceIn(frame);
    return frame;
}

RectTransform::Frame RectTransform::PlaceIn(const Frame& parent) const {
    const Vec2 parentSize = parent.local.Size();
    const Vec2 anchorLow = parent.local.min + anchorMin_ * parentSize;
    const Vec2 anchorHigh = parent.local.min + anchorMax_ * parentSize;
    const Vec2 size = anchorHigh - anchorLow + sizeDelta_;
    const Vec2 pivotInParent = glm::mix(anchorLow, anchorHigh, pivot_) + anchoredPosition_;
    const Vec3 scale = GetTransform().LocalScale();
    Frame frame;
    frame.origin = parent.origin + parent.scale * pivotInParent;
    frame.scale = parent.scale * Vec2(scale.x, scale.y);
    frame.local = {-pivot_ * size, (Vec2(1, 1) - pivot_) * size};
    return frame;
}

// A world canvas's own rect in canvas units; its Transform places it in the world.
RectTransform::Frame RectTransform::OwnFrame() const {
    Frame frame;
    frame.local = {-pivot_ * sizeDelta_, (Vec2(1, 1) - pivot_) * sizeDelta_};
    return frame;
}

void RectTransform::Bind(ClassBuilder<RectTransform>& c) {
    c.Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_);
}

} // namespace pv
