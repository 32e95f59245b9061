#pragma once
#include <set>

#include "platform/engine/Math.h"
#include "platform/engine/input/KeyCode.h"

union SDL_Event;

namespace pv {
class Input;
}

namespace pv::app {

/// Hands the window's keyboard, mouse and touch events to the engine's input service, which
/// applies them at the next frame's sample. Pointer positions go to the reference screen (origin
/// bottom-left, as the interface's hit test reads them); mouse motion is the look (dx right, dy
/// up); the left button and the first finger are the primary pointer button, and every finger is
/// a touch of its own. Touches arrive as
/// touches only, not also as the mouse events SDL makes of them.
class WindowInput {
public:
    enum class Outcome { None, CloseRequested, Resized };

    explicit WindowInput(Input& input) : input_(input) {}

    /// One event; `windowSize` in the window's own coordinates (SDL_GetWindowSize).
    Outcome Handle(const SDL_Event& event, glm::ivec2 windowSize);
    /// Lets go of every key and button held, as if they went up (the window lost the focus).
    void ReleaseAll();

    /// A window point (top-left origin) on the reference screen.
    static Vec2 ToReference(Vec2 windowPoint, glm::ivec2 windowSize);

private:
    void Key(KeyCode key, bool down);
    void Touch(const SDL_Event& event);

    Input& input_;
    std::set<KeyCode> held_;
    std::set<int> fingers_; ///< the fingers on the screen, by SDL's finger id
};

} // namespace pv::app
