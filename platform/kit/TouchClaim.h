#pragma once
#include <optional>

#include "platform/engine/input/Input.h"
#include "platform/ui/UiRect.h"

namespace pv {

class Component;

/// The finger an on-screen control holds: one that touched down inside the control while it was
/// shown, kept until it leaves the screen (sliding off the control does not let go, as on a
/// device). Touches that began elsewhere are never taken over.
class TouchClaim {
public:
    /// Brings the claim up to this frame's touches; `rect` is the control on screen.
    void Update(const Input& input, UiRect rect, bool shown);
    /// The held finger this frame, or null.
    const Input::Touch* Held(const Input& input) const;
    bool Holds(int touchId) const { return id_ == touchId; }

    /// Whether a UI object is drawn: active, enabled, and no canvas above it disabled.
    static bool IsShown(const Component& control);
    /// The object's rectangle on screen, or none when it has no rect transform.
    static std::optional<UiRect> ScreenRectOf(const Component& control);

private:
    std::optional<int> id_;
};

} // namespace pv
