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

std::uint64_t SceneIdTable::HeadOf(std::string_view id) {
    std::uint64_t head = 0;
    std::memcpy(&head, id.data(), std::min(id.size(), kHeadSize));
    return head;
}

SceneIdTable::Slot SceneIdTable::Key(std::uint64_t hash, std::string_view id) {
    Slot key;
    key.head = HeadOf(id);
    key.hash = static_cast<std::uint16_t>(hash >> 48);
    key.length = static_cast<std::uint8_t>(std::min<std::size_t>(id.size(), 255));
    return key;
}

const SceneIdTable::Slot& SceneIdTable::SlotOf(std::uint64_t hash, std::string_view id) const {
    const std::size_t mask = slots_.size() - 1;
    const Slot key = Key(hash, id);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.record) return slot;
        if (slot.hash != key.hash || slot.length != key.length || slot.head != key.head) continue;
        if (id.size() <= kHeadSize) return slot; // the slot holds all of the id
        const Record& record = records_[slot.record - 1];
        if (record.length == id.size() &&
            std::memcmp(record.id + kHeadSize, id.data() + kHeadSize, id.size() - kHeadSize) == 0)
            return slot;
    }
}

void SceneIdTable::Reserve(std::size_t count) {
    records_.reserve(count);
    const std::size_t wanted = std::bit_ceil(count * 2 + 16); // at most half full
    if (wanted > slots_.size()) Rehash(wanted);
}

void SceneIdTable::Rehash(std::size_t slotCount) {
    std::vector<Slot> old(slotCount);
    old.swap(slots_);
    const std::size_t mask = slotCount - 1;
    for (const Slot& slot : old) {
        if (!slot.record) continue;
        const Record& record = records_[slot.record - 1];
        std::size_t i = HashOf(std::string_view(record.id, record.length)) & mask;
        while (slots_[i].record) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

SceneIdTable::Slot& SceneIdTable::SlotWithRecord(std::string_view id) {
    if ((records_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 32 : slots_.size() * 2);
    const std::uint64_t hash = HashOf(id);
    Slot& slot = SlotOf(hash, id);
    if (slot.record) return slot;
    Record& record = records_.emplace_back();
    record.id = id.data();
    record.length = static_cast<std::uint32_t>(id.size());
    slot = Key(hash, id);
    slot.record = static_cast<std::uint32_t>(records_.size());
    return slot;
}

const SceneTarget* SceneIdTable::Add(std::string_view id, const SceneTarget& target) {
    Slot& slot = SlotWithRecord(id);
    SceneTarget& held = records_[slot.record - 1].target;
    if (slot.given) return &held;
    slot.given = true;
    held = target;
    return nullptr;
}

std::uint32_t SceneIdTable::Refer(std::string_view id) { return SlotWithRecord(id).record - 1; }

const SceneTarget* SceneIdTable::Find(std::string_view id) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = SlotOf(HashOf(id), id);
    return slot.given ? &records_[slot.record - 1].target : nullptr;
}

} // namespace pv
