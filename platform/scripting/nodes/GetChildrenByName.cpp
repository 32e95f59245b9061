/*
 * Collects the children of a target whose names pass a test, then derives the count, the first
 * match and the found flag from that one list. In clears the list, Search fills it and Passes
 * judges each name; a null target logs a warning and yields empty results.
 */
#include "platform/scripting/nodes/GetChildrenByName.h"

#include "platform/engine/object/Transform.h"
#include "platform/scripting/ScriptLog.h"

namespace pv {

void GetChildrenByName::In(Engine& engine) {
    Children.clear();
    if (const GameObject* target = Target.Get()) {
        Search(*target);
    } else {
        ScriptLog::Warning(engine, "(Node - Get Children By Name): The specified Target GameObject could not be found "
                                   "(was null). Did you specify a valid GameObject?");
    }
    ChildCount = static_cast<int>(Children.size());
    FirstChild = Children.empty() ? Ref<GameObject>{} : Children.front();
    ChildrenFound = ChildCount > 0;
}

// Depth first, without recursing per level of the hierarchy: a stack of (object, next child).
void GetChildrenByName::Search(const GameObject& root) {
    struct Frame {
        const Transform* transform;
        int next;
    };
    // The bottom frame is the root, whose own name is not tested.
    std::vector<Frame> stack{{&root.GetTransform(), 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.transform->ChildCount()) {
            stack.pop_back();
            // The child itself comes after the matches found below it.
            if (!stack.empty() && Passes(top.transform->GetGameObject().Name())) {
                Children.emplace_back(&top.transform->GetGameObject());
            }
            continue;
        }
        // The index advances before the push below, because growing the stack may move its frames
        // and leave top dangling.
        const Transform* child = top.transform->GetChild(top.next++);
        if (Recursive) {
            stack.push_back({child, 0});
        } else if (Passes(child->GetGameObject().Name())) {
            Children.emplace_back(&child->GetGameObject());
        }
    }
}

// The comparisons are case-sensitive. An empty Name is found in any text, so Includes then accepts
// all children and Excludes none.
bool GetChildrenByName::Passes(const std::string& childName) const {
    switch (SearchMethod) {
    case ChildSearchMethod::Matches: return childName == Name;
    case ChildSearchMethod::Includes: return childName.find(Name) != std::string::npos;
    case ChildSearchMethod::Excludes: return childName.find(Name) == std::string::npos;
    }
    return false;
}

} // namespace pv
