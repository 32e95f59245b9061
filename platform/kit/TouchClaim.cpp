#include "platform/kit/TouchClaim.h"

#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace pv {

void TouchClaim::Update(const Input& input, UiRect rect, bool shown) {
    if (!shown || !Held(input)) id_.reset(); // hidden, or the finger left the screen
    if (id_ || !shown) return;
    for (const Input::Touch& t : input.Touches())
        if (t.down && !t.up && rect.Contains(t.position)) {
            id_ = t.id;
            return;
        }
}

const Input::Touch* TouchClaim::Held(const Input& input) const {
    if (!id_) return nullptr;
    const Input::Touch* t = input.FindTouch(*id_);
    return t && !t->up ? t : nullptr;
}

bool TouchClaim::IsShown(const Component& control) {
    if (!control.GetGameObject().IsActiveInHierarchy()) return false;
    for (const Transform* t = &control.GetGameObject().GetTransform(); t; t = t->Parent())
        if (const Canvas* canvas = t->GetGameObject().Get<Canvas>(); canvas && !canvas->IsEnabled()) return false;
    return true;
}

std::optional<UiRect> TouchClaim::ScreenRectOf(const Component& control) {
    const RectTransform* rect = control.GetGameObject().Get<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect();
}

} // namespace pv
