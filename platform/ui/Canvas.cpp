#include "platform/ui/Canvas.h"

#include "platform/engine/object/GameObject.h"

namespace pv {

namespace {
const Canvas* CanvasAbove(const Canvas& canvas) {
    const Transform* parent = canvas.GetTransform().Parent();
    return parent ? parent->GetGameObject().GetInParent<Canvas>() : nullptr;
}
} // namespace

bool Canvas::IsRootCanvas() const { return CanvasAbove(*this) == nullptr; }

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    while (const Canvas* above = CanvasAbove(*root)) root = above;
    return *root;
}

void Canvas::Bind(ClassBuilder<Canvas>& c) {
    c.Field("sortingOrder", &Canvas::sortingOrder_).Field("renderMode", &Canvas::renderMode_);
}

} // namespace pv
