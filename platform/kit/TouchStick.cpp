#include "platform/kit/TouchStick.h"

#include "platform/engine/Engine.h"

namespace pv {

void TouchStick::Bind(ClassBuilder<TouchStick>& c) { c.Field("deadZone", &TouchStick::deadZone); }

Vec2 TouchStick::Deflection(UiRect rect, Vec2 point, float deadZone) {
    const Vec2 reach = glm::max(rect.Size() * 0.5f, Vec2(1, 1));
    Vec2 offset = (point - rect.Center()) / reach;
    const float length = glm::length(offset);
    if (length <= deadZone) return {0, 0};
    if (length > 1) offset /= length;
    return offset;
}

Vec2 TouchStick::Value() {
    Refresh();
    return value_;
}

bool TouchStick::Holds(int touchId) {
    Refresh();
    return claim_.Holds(touchId);
}

// Read on demand and once per frame, so whoever asks first (the stick's owner or the player
// controller) sees this frame's touches whatever order behaviours run in.
void TouchStick::Refresh() {
    const Input* input = GetEngine().Service<Input>();
    if (!input || input->Samples() == refreshedAt_) return;
    refreshedAt_ = input->Samples();
    const std::optional<UiRect> rect = TouchClaim::ScreenRectOf(*this);
    claim_.Update(*input, rect.value_or(UiRect{}), rect && IsEnabled() && TouchClaim::IsShown(*this));
    const Input::Touch* held = claim_.Held(*input);
    value_ = held && rect ? Deflection(*rect, held->position, deadZone) : Vec2{0, 0};
}

} // namespace pv
