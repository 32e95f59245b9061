#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"
#include "platform/scripting/EventListeners.h"

namespace pv {

class Engine;

/// "Move To Location Relative", a latent node: moves its targets in a straight line, at constant
/// speed, to the source's world position + offset over the total time. The end point follows the
/// source in every frame. Raises Finished once when a timed trip ends.
class MoveToLocationRelative {
public:
    static constexpr const char* kTitle = "Move To Location Relative";

    std::vector<Ref<GameObject>> Target;
    Vec3 Location{0, 0, 0}; ///< the offset from the source
    Ref<GameObject> Source;
    float TotalTime = 0;
    bool Cancelled = false;

    EventListeners<> Finished;

    /// Starts (or restarts) the trip from the targets' current positions.
    void In();
    /// One frame of a running trip; nothing when idle.
    void Update(Engine& engine);
    bool IsMoving() const { return elapsed_ != totalTime_; }

private:
    Vec3 EndPoint() const;

    std::vector<Ref<GameObject>> targets_;
    std::vector<Vec3> starts_;
    Vec3 offset_{0, 0, 0};
    Ref<GameObject> source_;
    float totalTime_ = 0;
    float elapsed_ = 0;
};

} // namespace pv
