/*
 * Maps the ids of a scene file to their targets by linear probing over a power-of-two number of
 * slots. Add and Find both go through SlotOf, which ends at the id's slot or at the first empty
 * one. The table keeps pointers to the id texts, not copies, so the texts must outlive its use.
 * Adding may move the records, which ends the life of target pointers returned earlier.
 */
#include "platform/engine/scene/SceneIdTable.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pv {

std::uint64_t SceneIdTable::HashOf(std::string_view id) {
    // FNV-1a, then a final mix so that ids that differ in their last digits spread over the table.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : id) h = (h ^ c) * 1099511628211ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return h;
}

SceneIdKey SceneIdTable::KeyOf(std::string_view id) {
    SceneIdKey key;
    key.hash = HashOf(id);
    // "player" fills six bytes and leaves the last two zero, so equal short ids have equal heads.
    std::memcpy(&key.head, id.data(), std::min(id.size(), kHeadSize));
    key.chars = id.data();
    key.length = static_cast<std::uint32_t>(id.size());
    return key;
}

SceneIdTable::Slot SceneIdTable::SlotFor(const SceneIdKey& key) {
    Slot slot;
    slot.head = key.head;
    // The low bits already choose the place, so the high bits tell apart ids that meet there.
    slot.hash = static_cast<std::uint16_t>(key.hash >> 48);
    slot.length = static_cast<std::uint8_t>(std::min<std::uint32_t>(key.length, 255));
    return slot;
}

const SceneIdTable::Slot& SceneIdTable::SlotOf(const SceneIdKey& key) const {
    const std::size_t mask = slots_.size() - 1;
    const Slot wanted = SlotFor(key);
    // Ends only because at least half the slots are empty; the callers make sure that there are
    // slots at all.
    for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.record) return slot;
        if (slot.hash != wanted.hash || slot.length != wanted.length || slot.head != wanted.head) continue;
        if (key.length <= kHeadSize) return slot; // the slot holds all of the id
        const Record& record = records_[slot.record - 1];
        // The slot caps the length at 255, so the full length is compared here before the bytes
        // after the head.
        if (record.length == key.length &&
            std::memcmp(record.id + kHeadSize, key.chars + kHeadSize, key.length - kHeadSize) == 0)
            return slot;
    }
}

void SceneIdTable::Reserve(std::size_t count) {
    records_.reserve(count);
    const std::size_t wanted = std::bit_ceil(count * 2 + 16); // at most half full
    if (wanted > slots_.size()) Rehash(wanted);
}

void SceneIdTable::Clear() {
    slots_.clear();
    records_.clear();
}

void SceneIdTable::Rehash(std::size_t slotCount) {
    if (records_.empty()) { // nothing to move: the kept memory is reused
        slots_.assign(slotCount, Slot{});
        return;
    }
    std::vector<Slot> old(slotCount);
    old.swap(slots_);
    const std::size_t mask = slotCount - 1;
    for (const Slot& slot : old) {
        if (!slot.record) continue;
        const Record& record = records_[slot.record - 1];
        // The slot keeps only 16 bits of the hash code, so it is computed again from the text.
        // Records stay put.
        std::size_t i = HashOf(std::string_view(record.id, record.length)) & mask;
        while (slots_[i].record) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

const SceneTarget* SceneIdTable::Add(const SceneIdKey& key, const SceneTarget& target) {
    // Grows before the slot is looked up, since growing would invalidate it. With 32 slots, the
    // 17th id doubles them to 64.
    if ((records_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 32 : slots_.size() * 2);
    Slot& slot = SlotOf(key);
    if (slot.record) return &records_[slot.record - 1].target;
    Record& record = records_.emplace_back();
    record.target = target;
    record.id = key.chars;
    record.length = key.length;
    slot = SlotFor(key);
    slot.record = static_cast<std::uint32_t>(records_.size());
    return nullptr;
}

const SceneTarget* SceneIdTable::Find(const SceneIdKey& key) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = SlotOf(key);
    return slot.record ? &records_[slot.record - 1].target : nullptr;
}

} // namespace pv
