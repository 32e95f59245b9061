#pragma once
#include <vector>

#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"

namespace pv {

/// "Teleport": puts every target at the destination's world position (and rotation, when asked).
class Teleport {
public:
    static constexpr const char* kTitle = "Teleport";

    std::vector<Ref<GameObject>> Target;
    Ref<GameObject> Destination;
    bool UpdateRotation = false;

    void In();
};

} // namespace pv
