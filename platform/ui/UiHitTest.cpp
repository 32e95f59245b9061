/*
 * Resolves a screen point to the button it would click by walking the drawing order backwards.
 * Root canvases are sorted topmost first, and each one is flattened into a list of its active
 * objects that is scanned from the end. The first object that catches the pointer and contains the
 * point settles the search, whether or not it yields a button.
 */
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
void CollectDrawn(const Transform& root, std::vector<const GameObject*>& out) {
    root.WalkSubtree([&](const Transform& t) {
        const GameObject& object = t.GetGameObject();
        if (!object.IsActiveInHierarchy()) return Transform::Walk::SkipChildren;
        // The root is exempt because CanvasesTopmostFirst has already dropped disabled root
        // canvases.
        if (const Canvas* nested = object.Get<Canvas>(); nested && &t != &root && !nested->IsEnabled())
            return Transform::Walk::SkipChildren;
        out.push_back(&object);
        return Transform::Walk::Descend;
    });
}

} // namespace

std::vector<Canvas*> UiHitTest::CanvasesTopmostFirst(const Engine& engine) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : engine.FindComponents<Canvas>())
        if (canvas->IsEnabled() && canvas->IsRootCanvas() && !canvas->IsWorldSpace()) canvases.push_back(canvas);
    // The stable sort keeps equal orders as they stand, so reversing first puts the later canvas
    // ahead: A(0), B(5), C(0) becomes C, B, A and then B, C, A.
    std::ranges::reverse(canvases);
    std::ranges::stable_sort(canvases, std::greater<>{}, &Canvas::SortingOrder);
    return canvases;
}

Button* UiHitTest::FindButtonAt(const Engine& engine, Vec2 point, Vec2 screen) {
    for (Canvas* canvas : CanvasesTopmostFirst(engine)) {
        bool blocked = false;
        Button* button = FindInCanvas(*canvas, point, screen, blocked);
        // A null button with blocked set also ends the search, so a press does not fall through to
        // a lower canvas.
        if (button || blocked) return button;
    }
    return nullptr;
}

Button* UiHitTest::FindInCanvas(Canvas& canvas, Vec2 point, Vec2 screen, bool& blocked) {
    std::vector<const GameObject*> drawn;
    CollectDrawn(canvas.GetTransform(), drawn);
    // Drawn last is on top. (Reverse iterators: clang 14 cannot compile libstdc++'s reverse view.)
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        const GameObject* object = *it;
        if (!CatchesPointer(*object)) continue;
        if (!RectTransform::FrameOf(object->GetTransform(), screen).OnScreen().Contains(point)) continue;
        // Set before the button is looked up, so a plain image or an unclickable button still
        // stops the search.
        blocked = true;
        Button* button = object->GetInParent<Button>();
        return button && button->CanClick() ? button : nullptr;
    }
    return nullptr;
}

} // namespace pv
