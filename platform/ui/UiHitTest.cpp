#include "platform/ui/UiHitTest.h"

#include <algorithm>
#include <ranges>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace pv {

namespace {

// Only objects with a rect have a place on screen to catch the pointer.
bool CatchesPointer(const GameObject& object) {
    if (!object.Get<RectTransform>()) return false;
    if (const Image* image = object.Get<Image>(); image && image->IsEnabled() && image->IsRaycastTarget()) return true;
    const Button* button = object.Get<Button>();
    return button && button->IsEnabled();
}

// Objects of a canvas in drawing order; a disabled nested canvas hides everything under it.
void CollectDrawn(const Transform& t, std::vector<const GameObject*>& out, bool isRoot) {
    const GameObject& object = t.GetGameObject();
    if (!object.IsActiveInHierarchy()) return;
    if (const Canvas* nested = object.Get<Canvas>(); nested && !isRoot && !nested->IsEnabled()) return;
    out.push_back(&object);
    for (const Transform* child : t.Children()) CollectDrawn(*child, out, false);
}

} // namespace

std::vector<Canvas*> UiHitTest::CanvasesTopmostFirst(const Engine& engine) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : engine.FindComponents<Canvas>())
        if (canvas->IsEnabled() && canvas->IsRootCanvas() && !canvas->IsWorldSpace()) canvases.push_back(canvas);
    std::ranges::reverse(canvases);
    std::ranges::stable_sort(canvases, std::greater<>{}, &Canvas::SortingOrder);
    return canvases;
}

Button* UiHitTest::FindButtonAt(const Engine& engine, Vec2 point, Vec2 screen) {
    for (Canvas* canvas : CanvasesTopmostFirst(engine)) {
        bool blocked = false;
        Button* button = FindInCanvas(*canvas, point, screen, blocked);
        if (button || blocked) return button;
    }
    return nullptr;
}

Button* UiHitTest::FindInCanvas(Canvas& canvas, Vec2 point, Vec2 screen, bool& blocked) {
    std::vector<const GameObject*> drawn;
    CollectDrawn(canvas.GetTransform(), drawn, true);
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        const GameObject* object = *it;
        if (!CatchesPointer(*object)) continue;
        if (!RectTransform::FrameOf(object->GetTransform(), screen).OnScreen().Contains(point)) continue;
        blocked = true;
        Button* button = object->GetInParent<Button>();
        return button && button->CanClick() ? button : nullptr;
    }
    return nullptr;
}

} // namespace pv
