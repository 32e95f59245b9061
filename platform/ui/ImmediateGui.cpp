#include "platform/ui/ImmediateGui.h"

namespace pv {

void ImmediateGui::Label(GuiRect rect, std::string text) { Record(GuiCallKind::Label, rect, std::move(text)); }

void ImmediateGui::Box(GuiRect rect, std::string text) { Record(GuiCallKind::Box, rect, std::move(text)); }

void ImmediateGui::DrawTexture(GuiRect rect, Ref<Asset> texture) {
    Record(GuiCallKind::Texture, rect, {}, std::move(texture));
}

bool ImmediateGui::Button(GuiRect rect, std::string text) {
    Record(GuiCallKind::Button, rect, std::move(text));
    if (!press_ || !rect.Contains(*press_)) return false;
    press_.reset();
    return true;
}

void ImmediateGui::PressAtScreenPoint(Vec2 screenPoint, Vec2 screen) {
    PressAt({screenPoint.x, screen.y - screenPoint.y});
}

void ImmediateGui::OnFrameBegin() {
    calls_.clear();
    color_ = Color{};
}

void ImmediateGui::OnGuiPass() {
    ++passes_;
    press_.reset();
}

void ImmediateGui::Record(GuiCallKind kind, GuiRect rect, std::string text, Ref<Asset> texture) {
    calls_.push_back({kind, rect, std::move(text), std::move(texture), color_});
}

} // namespace pv
