#pragma once
#include <string>
#include <vector>

#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"

namespace pv {

/// "Get Animations": the clip names of the target's animation player, in the player's order,
/// those containing the filter text (all of them for an empty filter).
class GetAnimations {
public:
    static constexpr const char* kTitle = "Get Animations";

    Ref<GameObject> Target;
    std::string Filter;

    std::vector<std::string> Animations;

    void In();
};

} // namespace pv
