#pragma once
#include <string>
#include <vector>

#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"

namespace pv {

/// "GameObject Has Tag": whether the object bears all, any or none of the listed tags.
class GameObjectHasTag {
public:
    static constexpr const char* kTitle = "GameObject Has Tag";

    Ref<GameObject> Object;
    std::vector<std::string> Tag;

    bool HasAllTags = false;
    bool HasTag = false;
    bool MissingTags = false;

    void In();
};

} // namespace pv
