#pragma once
#include <array>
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
    GameObject* object = nullptr;   ///< the object, or the one the component belongs to
    Component* component = nullptr; ///< null when the id is an object's
    const ClassInfo* cls = nullptr; ///< the component's class: a reference is checked without visiting it
    Handle handle;                  ///< of the component, or else of the object: read without visiting either
    std::uint32_t entry = 0;        ///< the loader's record of the object
};

/// An id to be found later, with what finding it needs from its text (taken while the text is at
/// hand): the hash code and first bytes. Only an id longer than 8 bytes is read again.
struct SceneIdKey {
    std::uint64_t hash = 0;
    std::uint64_t head = 0; ///< the first bytes, zero-padded
    const char* chars = nullptr;
    std::uint32_t length = 0;
    std::string_view Id() const { return {chars, length}; }
};

/// The ids of one scene file: an open-addressing table of 16-byte slots over records of one cache
/// line each, kept in the order the ids were given. A slot holds part of the hash code and the
/// id's length and first bytes, so that finding the record of an id of up to 8 bytes reads the slot
/// alone (longer ids also compare the rest of their text).
///
/// References and parents name ids anywhere in a file, before or after the id is given, so the
/// loader finds them all once the whole file is read, many at a time (FindMany): in a large scene
/// the slots and records lie anywhere in memory, and fetching those of the ids a few places on
/// while the earlier ones are used takes the waiting for each out of the time.
class SceneIdTable {
public:
    /// Makes room for this many ids without growing.
    void Reserve(std::size_t count);
    /// Forgets every id, keeping the memory for the next file.
    void Clear();
    std::size_t CapacityBytes() const {
        return slots_.capacity() * sizeof(Slot) + records_.capacity() * sizeof(Record);
    }
    /// Gives an id its target; when it is taken, returns the target that has it and changes nothing.
    const SceneTarget* Add(std::string_view id, const SceneTarget& target) { return Add(KeyOf(id), target); }
    const SceneTarget* Add(const SceneIdKey& key, const SceneTarget& target);
    /// The target of an id, or null.
    const SceneTarget* Find(std::string_view id) const { return Find(KeyOf(id)); }
    const SceneTarget* Find(const SceneIdKey& key) const;
    static SceneIdKey KeyOf(std::string_view id);
    /// Finds `count` ids in turn: `found(i, target)` for the i-th id's key, `keyAt(i)` (a
    /// reference to a kept key), in order; the target is null for an id never given.
    template <typename KeyAt, typename Found>
    void FindMany(std::size_t count, KeyAt keyAt, Found found) const;

private:
    static constexpr std::size_t kHeadSize = 8;
    struct Slot {
        std::uint64_t head = 0;   ///< the id's first bytes, zero-padded
        std::uint32_t record = 0; ///< 0: empty, else the record's place plus one
        std::uint16_t hash = 0;   ///< the high bits of the hash code
        std::uint8_t length = 0;  ///< the id's length, 255 for any longer
    };
    static_assert(sizeof(Slot) == 16);
    struct alignas(64) Record {
        SceneTarget target;
        const char* id = nullptr;
        std::uint32_t length = 0;
    };
    static_assert(sizeof(Record) == 64, "a record is one cache line");

    static std::uint64_t HashOf(std::string_view id);
    static Slot SlotFor(const SceneIdKey& key);
    /// The slot that holds the id, or the empty slot where it would go.
    const Slot& SlotOf(const SceneIdKey& key) const;
    Slot& SlotOf(const SceneIdKey& key) {
        return const_cast<Slot&>(static_cast<const SceneIdTable&>(*this).SlotOf(key));
    }
    void Rehash(std::size_t slotCount);

    std::vector<Slot> slots_;
    std::vector<Record> records_;
};

template <typename KeyAt, typename Found>
void SceneIdTable::FindMany(std::size_t count, KeyAt keyAt, Found found) const {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < count; ++i) found(i, static_cast<const SceneTarget*>(nullptr));
        return;
    }
    // Three steps kAhead apart: fetch an id's slot; read the slot and fetch its record; use the
    // record. The ring keeps the records the second step found.
    constexpr std::size_t kAhead = 32;
    constexpr std::size_t kRing = 2 * kAhead;
    std::array<std::uint32_t, kRing> records; // plus one; 0 for an id never given
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < count + 2 * kAhead; ++i) {
        if (i < count) __builtin_prefetch(&slots_[keyAt(i).hash & mask]);
        if (i >= kAhead && i - kAhead < count) {
            const std::size_t at = i - kAhead;
            const std::uint32_t record = SlotOf(keyAt(at)).record;
            records[at % kRing] = record;
            if (record) __builtin_prefetch(&records_[record - 1]);
        }
        if (i >= 2 * kAhead) {
            const std::size_t at = i - 2 * kAhead;
            const std::uint32_t record = records[at % kRing];
            found(at, record ? &records_[record - 1].target : nullptr);
        }
    }
}

} // namespace pv
