#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/object/Object.h"

namespace pv {

class ClassInfo;
class Component;
class GameObject;

/// What an id of a scene file names: an object (or template), or one component of one.
struct SceneTarget {
    GameObject* object = nullptr;
    Component* component = nullptr; ///< null when the id is an object's
    const ClassInfo* cls = nullptr; ///< the component's class: a reference is checked without visiting it
    std::size_t entry = 0;          ///< the loader's record of the object
    Handle handle;                  ///< of the component, or else of the object: read without visiting either
};

/// The ids of one scene file: an open-addressing table of 8-byte slots (part of the hash code and
/// the place of the id's record) over records kept in the order the ids were added. The slots of
/// tens of thousands of ids fit in the caches, and a record holds the first bytes of its id, so a
/// lookup costs about one memory access beyond the slots (the text is read only for longer ids);
/// ids listed near each other have their records near each other.
class SceneIdTable {
public:
    /// Makes room for this many ids without growing.
    void Reserve(std::size_t count);
    /// Adds an id; when it is taken, returns the target that has it and adds nothing.
    const SceneTarget* Add(std::string_view id, const SceneTarget& target);
    const SceneTarget* Find(std::string_view id) const;

private:
    static constexpr std::size_t kHeadSize = 16;
    struct Slot {
        std::uint32_t hash = 0;   ///< the high half of the hash code
        std::uint32_t record = 0; ///< 0: empty, else the record's place plus one
    };
    /// An id's first bytes, zero-padded, compared as a whole.
    struct Head {
        char bytes[kHeadSize] = {};
        explicit Head(std::string_view id);
        Head() = default;
        bool operator==(const Head&) const = default;
    };
    struct Record {
        Head head;
        std::string_view id;
        SceneTarget target;
    };
    static std::uint64_t HashOf(std::string_view id);
    bool Holds(const Record& record, const Head& head, std::string_view id) const;
    /// The slot that holds the id, or the empty slot where it would go.
    std::size_t SlotOf(std::uint64_t hash, const Head& head, std::string_view id) const;
    void Rehash(std::size_t slotCount);

    std::vector<Slot> slots_;
    std::vector<Record> records_;
};

} // namespace pv
