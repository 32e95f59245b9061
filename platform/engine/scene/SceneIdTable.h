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
    GameObject* object = nullptr;   ///< null while the id is only referred to, not yet given
    Component* component = nullptr; ///< null when the id is an object's
    const ClassInfo* cls = nullptr; ///< the component's class: a reference is checked without visiting it
    Handle handle;                  ///< of the component, or else of the object: read without visiting either
    std::uint32_t entry = 0;        ///< the loader's record of the object
};

/// The ids of one scene file: an open-addressing table of 8-byte slots (part of the hash code and
/// the place of the id's record) over records of one cache line each, kept in the order the ids
/// were first met. The slots of tens of thousands of ids fit in the caches, and a record holds the
/// first bytes of its id, so a lookup costs about one memory access beyond the slots (the text is
/// read only for longer ids); ids listed near each other have their records near each other.
///
/// A reference may name an id before the file gives it: Refer keeps a record for it at once, so
/// that the reference is looked up while its part of the file is being read, and only the record's
/// place has to wait for the end of the file.
class SceneIdTable {
public:
    /// Makes room for this many ids without growing.
    void Reserve(std::size_t count);
    /// Gives an id its target; when it is taken, returns the target that has it and changes nothing.
    const SceneTarget* Add(std::string_view id, const SceneTarget& target);
    /// The target of an id given so far, or null.
    const SceneTarget* Find(std::string_view id) const;
    /// The place of an id's record, made (without a target) when the id is not known yet.
    std::uint32_t Refer(std::string_view id);
    /// The target at a record's place, or null while its id has not been given.
    const SceneTarget* At(std::uint32_t record) const {
        const SceneTarget& target = records_[record].target;
        return target.object ? &target : nullptr;
    }

private:
    static constexpr std::size_t kHeadSize = 12;
    struct Slot {
        std::uint32_t hash = 0;   ///< the high half of the hash code
        std::uint32_t record = 0; ///< 0: empty, else the record's place plus one
    };
    /// An id's first bytes, zero-padded, compared as two words.
    struct Head {
        std::uint64_t low = 0;
        std::uint32_t high = 0;
        explicit Head(std::string_view id);
        Head() = default;
    };
    struct alignas(64) Record {
        SceneTarget target;
        std::uint64_t headLow = 0; ///< the id's Head, unpacked so that the record fits its line
        std::uint32_t headHigh = 0;
        std::uint32_t length = 0;
        const char* id = nullptr;
    };
    static_assert(sizeof(Record) == 64, "a record is one cache line");

    static std::uint64_t HashOf(std::string_view id);
    static bool Holds(const Record& record, const Head& head, std::string_view id);
    /// The slot that holds the id, or the empty slot where it would go.
    std::size_t SlotOf(std::uint64_t hash, const Head& head, std::string_view id) const;
    /// The record of an id, made without a target when the id is new.
    std::uint32_t RecordOf(std::string_view id);
    void Rehash(std::size_t slotCount);

    std::vector<Slot> slots_;
    std::vector<Record> records_;
};

} // namespace pv
