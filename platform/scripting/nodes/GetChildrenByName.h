#pragma once
#include <string>
#include <vector>

#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"

namespace pv {

class Engine;

/// How a child's name is tested against the searched text. The values are the ones graphs store.
enum class ChildSearchMethod { Matches = 0, Includes = 1, Excludes = 2 };

/// "Get Children By Name": the target's children whose names pass the test, in hierarchy order
/// (recursive: the matches below a child come before the child itself).
class GetChildrenByName {
public:
    static constexpr const char* kTitle = "Get Children By Name";

    Ref<GameObject> Target;
    std::string Name;
    ChildSearchMethod SearchMethod = ChildSearchMethod::Matches;
    bool Recursive = false;

    Ref<GameObject> FirstChild;
    std::vector<Ref<GameObject>> Children;
    int ChildCount = 0;
    bool ChildrenFound = false;

    void In(Engine& engine);

private:
    void Search(const GameObject& parent);
    bool Passes(const std::string& childName) const;
};

} // namespace pv
