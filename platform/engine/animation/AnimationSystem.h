#pragma once
#include <vector>

#include "platform/engine/EngineService.h"

namespace pv {

class Animation;
class Engine;

/// Moves every enabled animation player on by the frame's scaled time, after the per-frame steps
/// (so a clip started in a per-frame step first advances in the same frame), before routines.
class AnimationSystem final : public EngineService {
public:
    explicit AnimationSystem(Engine& engine) : engine_(engine) {}

    void OnAfterFrameSteps() override;
    void Add(Animation& player);
    void Remove(Animation& player);

private:
    Engine& engine_;
    std::vector<Animation*> players_; ///< in the order they were enabled
};

} // namespace pv
