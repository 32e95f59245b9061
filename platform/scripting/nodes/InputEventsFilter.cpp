#include "platform/scripting/nodes/InputEventsFilter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"

namespace pv {

void InputEventsFilter::In(Engine& engine) {
    const Input* input = engine.Service<Input>();
    // The zero key code is never pressed.
    const bool known = input && Key != KeyCode::None;
    KeyHeld = known && input->GetKey(Key);
    KeyDown = known && input->GetKeyDown(Key);
    KeyUp = known && input->GetKeyUp(Key);
}

} // namespace pv
