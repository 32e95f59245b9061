#include "platform/ui/PointerClicks.h"

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/UiHitTest.h"

namespace pv {

// The immediate GUI takes a press in the GUI pass of its frame, so it hears of it at frame begin,
// after the input sample (Input is the first service of every run).
void PointerClicks::OnFrameBegin() {
    const Input* input = engine_.Service<Input>();
    if (gui_ && input && input->GetKeyDown(KeyCode::PointerPrimary))
        gui_->PressAtScreenPoint(input->PointerPosition(), kReferenceScreen);
}

void PointerClicks::OnGuiPass() {
    const Input* input = engine_.Service<Input>();
    if (!input) return;
    const Vec2 point = input->PointerPosition();
    if (input->GetKeyDown(KeyCode::PointerPrimary))
        armed_ = OverImmediateButton(point) ? nullptr : UiHitTest::FindButtonAt(engine_, point);
    if (!input->GetKeyUp(KeyCode::PointerPrimary)) return;
    Button* pressed = armed_.Get();
    armed_ = nullptr;
    if (pressed && UiHitTest::FindButtonAt(engine_, point) == pressed && pressed->Click()) ++clicks_;
}

Button* PointerClicks::Armed() const { return armed_.Get(); }

bool PointerClicks::OverImmediateButton(Vec2 point) const {
    if (!gui_) return false;
    const Vec2 guiPoint{point.x, kReferenceScreen.y - point.y};
    for (const GuiCall& call : gui_->Calls())
        if (call.kind == GuiCallKind::Button && call.rect.Contains(guiPoint)) return true;
    return false;
}

} // namespace pv
