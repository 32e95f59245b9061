#pragma once
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"

namespace pv {

class Engine;

/// "Compare GameObjects": whether A and B are the same object or, with the flags, alike by tag
/// and by name.
class CompareGameObjects {
public:
    static constexpr const char* kTitle = "Compare GameObjects";

    Ref<GameObject> A;
    Ref<GameObject> B;
    bool CompareByTag = false;
    bool CompareByName = false;

    bool Same = false;
    bool Different = true;

    void In(Engine& engine);
};

} // namespace pv
