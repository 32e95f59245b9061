#include "platform/kit/TouchFireButton.h"

#include "platform/engine/Engine.h"

namespace pv {

bool TouchFireButton::IsHeld() {
    Refresh();
    const Input* input = GetEngine().Service<Input>();
    return input && claim_.Held(*input);
}

bool TouchFireButton::Holds(int touchId) {
    Refresh();
    return claim_.Holds(touchId);
}

// Read on demand and once per frame, like the stick.
void TouchFireButton::Refresh() {
    const Input* input = GetEngine().Service<Input>();
    if (!input || input->Samples() == refreshedAt_) return;
    refreshedAt_ = input->Samples();
    const std::optional<UiRect> rect = TouchClaim::ScreenRectOf(*this);
    claim_.Update(*input, rect.value_or(UiRect{}), rect && IsEnabled() && TouchClaim::IsShown(*this));
}

} // namespace pv
