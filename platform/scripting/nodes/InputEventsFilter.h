#pragma once
#include "platform/engine/input/KeyCode.h"

namespace pv {

class Engine;

/// "Input Events Filter": the state of one key in this frame.
class InputEventsFilter {
public:
    static constexpr const char* kTitle = "Input Events Filter";

    KeyCode Key = KeyCode::None;

    bool KeyHeld = false;
    bool KeyDown = false;
    bool KeyUp = false;

    void In(Engine& engine);
};

} // namespace pv
