#include "platform/ui/PointerClicks.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/UiHitTest.h"

namespace pv {

void PointerClicks::OnFrameBegin() {
    const Input* input = engine_.Service<Input>();
    ImmediateGui* gui = engine_.Service<ImmediateGui>();
    if (input && gui && input->GetKeyDown(KeyCode::PointerPrimary))
        gui->PressAtScreenPoint(input->PointerPosition(), kReferenceScreen);
}

void PointerClicks::OnGuiPass() {
    const Input* input = engine_.Service<Input>();
    if (!input) return;
    if (input->GetKeyDown(KeyCode::PointerPrimary)) {
        pressed_ = UiHitTest::FindButtonAt(engine_, input->PointerPosition());
        return;
    }
    if (!input->GetKeyUp(KeyCode::PointerPrimary)) return;
    Button* pressed = pressed_.Get();
    pressed_ = nullptr;
    if (pressed && UiHitTest::FindButtonAt(engine_, input->PointerPosition()) == pressed) pressed->Click();
}

} // namespace pv
