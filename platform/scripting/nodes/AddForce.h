#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/physics/ForceMode.h"

namespace pv {

class Engine;

/// "Add Force": one push on the target's rigid body.
class AddForce {
public:
    static constexpr const char* kTitle = "Add Force";

    Ref<GameObject> Target;
    Vec3 Force{0, 0, 0};
    float Scale = 0; ///< 0 leaves the force as it is
    bool UseForceMode = false;
    ForceMode ForceModeType = ForceMode::Force;

    void In(Engine& engine);
};

} // namespace pv
