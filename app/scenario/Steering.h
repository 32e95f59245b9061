#pragma once
#include "platform/engine/Math.h"

namespace pv::app {

/// The arithmetic of turning a player's view as a person does, in the player controller's terms:
/// yaw is degrees about the vertical axis (0 looks along +z, 90 along +x), pitch is degrees up.
/// The play commands (walk-to, shoot) use it to turn the view with pointer movement only.
class Steering {
public:
    struct Aim {
        float yaw = 0;
        float pitch = 0;
    };

    /// Distance on the ground plane (heights ignored).
    static float HorizontalDistance(Vec3 from, Vec3 to);
    /// The heading from `from` towards `to`, in (-180, 180]; 0 when they share a place on the ground.
    static float YawTo(Vec3 from, Vec3 to);
    /// The pitch of the line from `from` to `to`, in [-90, 90].
    static float PitchTo(Vec3 from, Vec3 to);
    /// The shortest signed turn from heading `from` to heading `to`, in [-180, 180].
    static float TurnBetween(float from, float to);
    /// One frame's turn from `current` towards `wanted`: the shortest way round, at most `maxDegrees`
    /// about each axis.
    static Aim Step(Aim current, Aim wanted, float maxDegrees);
    /// The larger of the yaw and pitch differences between two aims, the short way round.
    static float Error(Aim a, Aim b);
    /// The pointer movement that turns the aim by `turn` at `sensitivity` degrees per unit (not 0).
    static Vec2 PointerFor(Aim turn, float sensitivity);
};

} // namespace pv::app
