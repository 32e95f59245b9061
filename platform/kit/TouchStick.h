#pragma once
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/kit/TouchClaim.h"
#include "platform/ui/UiRect.h"

namespace pv {

/// An on-screen stick on an image of the mobile controls: a finger that touches down on it and
/// stays holds the stick, and its offset from the image's centre is the movement asked for (the
/// player controller adds it to what the keys give). Hidden with its canvas, it lets go.
class TouchStick : public Behaviour {
public:
    /// Offsets within this fraction of the stick's reach count as none (a resting thumb).
    float deadZone = 0.1f;

    static void Bind(ClassBuilder<TouchStick>& c);

    /// x right, y forward, each in -1..1, length at most 1; zero when no finger holds the stick.
    Vec2 Value();
    /// Whether the finger is one this stick holds (camera and fire leave it alone).
    bool Holds(int touchId);

    /// The stick's reading for a finger at `point` on a stick occupying `rect`: the offset from
    /// the centre over half the rect's size, clipped to length 1, zero inside the dead zone.
    static Vec2 Deflection(UiRect rect, Vec2 point, float deadZone);

private:
    void Refresh();

    TouchClaim claim_;
    Vec2 value_{0, 0};
    std::uint64_t refreshedAt_ = 0; ///< the input sample the reading belongs to
};

} // namespace pv
