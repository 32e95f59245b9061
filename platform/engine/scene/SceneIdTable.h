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

/// The ids of one scene file: an open-addressing table of 16-byte slots over records of one cache
/// line each, kept in the order the ids were first met. A slot holds part of the hash code, the
/// id's length and first bytes and whether the id has been given, so that finding the record of an
/// id of up to 8 bytes reads the slot alone (longer ids also compare the rest of their text).
///
/// A reference may name an id before the file gives it: Refer gives the place of the id's record
/// at once (making it when the id is new), so that the loader keeps only that place for the
/// reference and reads the target once the whole file is read, many at a time (FetchRecord).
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
    /// Starts reading a record that At will be asked for soon.
    void FetchRecord(std::uint32_t record) const { __builtin_prefetch(&records_[record]); }

private:
    static constexpr std::size_t kHeadSize = 8;
    struct Slot {
        std::uint64_t head = 0;   ///< the id's first bytes, zero-padded
        std::uint32_t record = 0; ///< 0: empty, else the record's place plus one
        std::uint16_t hash = 0;   ///< the high bits of the hash code
        std::uint8_t length = 0;  ///< the id's length, 255 for any longer
        bool given = false;       ///< the id has its target
    };
    static_assert(sizeof(Slot) == 16);
    struct alignas(64) Record {
        SceneTarget target;
        const char* id = nullptr;
        std::uint32_t length = 0;
    };
    static_assert(sizeof(Record) == 64, "a record is one cache line");

    static std::uint64_t HashOf(std::string_view id);
    static std::uint64_t HeadOf(std::string_view id);
    static Slot Key(std::uint64_t hash, std::string_view id);
    /// The slot that holds the id, or the empty slot where it would go.
    const Slot& SlotOf(std::uint64_t hash, std::string_view id) const;
    Slot& SlotOf(std::uint64_t hash, std::string_view id) {
        return const_cast<Slot&>(static_cast<const SceneIdTable&>(*this).SlotOf(hash, id));
    }
    /// The slot of an id, with a record made (without a target) when the id is new.
    Slot& SlotWithRecord(std::string_view id);
    void Rehash(std::size_t slotCount);

    std::vector<Slot> slots_;
    std::vector<Record> records_;
};

} // namespace pv
