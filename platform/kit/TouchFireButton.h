#pragma once
#include <cstdint>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/kit/TouchClaim.h"

namespace pv {

/// An on-screen fire button on an image of the mobile controls: the player fires while a finger
/// that touched down on it stays on the screen. Hidden with its canvas, it lets go.
class TouchFireButton : public Behaviour {
public:
    static void Bind(ClassBuilder<TouchFireButton>&) {}

    bool IsHeld();
    /// Whether the finger is the one holding the button (the camera leaves it alone).
    bool Holds(int touchId);

private:
    void Refresh();

    TouchClaim claim_;
    std::uint64_t refreshedAt_ = 0; ///< the input sample the claim belongs to
};

} // namespace pv
