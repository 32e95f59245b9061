#pragma once
#include <string>
#include <vector>

#include "platform/engine/animation/WrapMode.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"
#include "platform/scripting/EventListeners.h"

namespace pv {

/// "Play Animation", a latent node: plays a clip of the targets' animation players, backwards
/// from its end with a negative speed factor. Raises Finished when the clip has stopped playing.
class PlayAnimation {
public:
    static constexpr const char* kTitle = "Play Animation";

    std::vector<Ref<GameObject>> Target;
    std::string Animation;
    float SpeedFactor = 0;                          ///< 0 plays at speed 1
    WrapMode AnimationWrapMode = WrapMode::Default; ///< Default keeps the clip's own
    bool StopOtherAnimations = false;

    EventListeners<> Finished;

    void In();
    void Update();

private:
    Ref<GameObject> playing_;
    std::string clip_;
};

} // namespace pv
