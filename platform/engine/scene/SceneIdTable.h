#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/object/Object.h"

namespace pv {

class Component;
class GameObject;

/// What an id of a scene file names: an object (or template), or one component of one.
struct SceneTarget {
    GameObject* object = nullptr;
    Component* component = nullptr; ///< null when the id is an object's
    std::size_t entry = 0;          ///< the loader's record of the object
    Handle handle;                  ///< of the component, or else of the object: read without visiting either
};

/// The ids of one scene file: an open-addressing table over views into the file's text. A slot
/// holds the full hash code and the first bytes of its id, so that a lookup in a scene of tens of
/// thousands of ids costs about one memory access (the text is read only for longer ids).
class SceneIdTable {
public:
    void Reserve(std::size_t count);
    /// Adds an id; when it is taken, returns the target that has it and adds nothing.
    const SceneTarget* Add(std::string_view id, const SceneTarget& target);
    const SceneTarget* Find(std::string_view id) const;

private:
    static constexpr std::size_t kHeadSize = 16;
    struct Slot {
        std::uint64_t hash = 0; ///< 0: empty (real codes are forced odd)
        char head[kHeadSize] = {};
        std::string_view id;
        SceneTarget target;
    };
    static std::uint64_t HashOf(std::string_view id);
    static bool Holds(const Slot& slot, std::uint64_t hash, std::string_view id);
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

} // namespace pv
