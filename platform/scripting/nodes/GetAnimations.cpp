/*
 * Refills the list with the target's clip names that contain the filter, case-sensitively; without
 * a target or an animation player it ends empty.
 */
#include "platform/scripting/nodes/GetAnimations.h"

#include "platform/engine/animation/Animation.h"

namespace pv {

void GetAnimations::In() {
    Animations.clear();
    const GameObject* object = Target.Get();
    const Animation* player = object ? object->Get<Animation>() : nullptr;
    if (!player) return;
    for (std::string& name : player->ClipNames())
        if (Filter.empty() || name.find(Filter) != std::string::npos) Animations.push_back(std::move(name));
}

} // namespace pv
