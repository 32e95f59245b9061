/*
 * Tests one object against a list of tags and sums the matches up in three flags; a null object
 * matches none.
 */
#include "platform/scripting/nodes/GameObjectHasTag.h"

namespace pv {

void GameObjectHasTag::In() {
    // An empty list leaves both true, so HasAllTags and MissingTags are then set together.
    bool allMatched = true;
    bool noneMatched = true;
    const GameObject* object = Object.Get();
    for (const std::string& tag : Tag) {
        if (object && object->CompareTag(tag))
            noneMatched = false;
        else
            allMatched = false;
    }
    HasAllTags = allMatched;
    HasTag = !noneMatched;
    MissingTags = noneMatched;
}

} // namespace pv
