#pragma once
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"

namespace pv {

class Engine;

/// "Get Parent": the object of the target's parent in the hierarchy.
class GetParent {
public:
    static constexpr const char* kTitle = "Get Parent";

    Ref<GameObject> Target;
    Ref<GameObject> Parent;

    void In(Engine& engine);
};

} // namespace pv
