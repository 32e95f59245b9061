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

SceneIdTable::Head::Head(std::string_view id) { std::memcpy(bytes, id.data(), std::min(id.size(), kHeadSize)); }

bool SceneIdTable::Holds(const Record& record, const Head& head, std::string_view id) const {
    return record.id.size() == id.size() && record.head == head &&
           (id.size() <= kHeadSize || record.id.substr(kHeadSize) == id.substr(kHeadSize));
}

std::size_t SceneIdTable::SlotOf(std::uint64_t hash, const Head& head, std::string_view id) const {
    const std::size_t mask = slots_.size() - 1;
    const auto high = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.record) return i;
        if (slot.hash == high && Holds(records_[slot.record - 1], head, id)) return i;
    }
}

void SceneIdTable::Reserve(std::size_t count) {
    records_.reserve(count);
    const std::size_t wanted = std::bit_ceil(count * 2 + 16); // at most half full
    if (wanted > slots_.size()) Rehash(wanted);
}

void SceneIdTable::Rehash(std::size_t slotCount) {
    slots_.assign(slotCount, Slot{});
    const std::size_t mask = slotCount - 1;
    for (std::size_t r = 0; r < records_.size(); ++r) {
        const std::uint64_t hash = HashOf(records_[r].id);
        std::size_t i = hash & mask;
        while (slots_[i].record) i = (i + 1) & mask;
        slots_[i] = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(r + 1)};
    }
}

const SceneTarget* SceneIdTable::Add(std::string_view id, const SceneTarget& target) {
    if ((records_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 32 : slots_.size() * 2);
    const std::uint64_t hash = HashOf(id);
    const Head head(id);
    Slot& slot = slots_[SlotOf(hash, head, id)];
    if (slot.record) return &records_[slot.record - 1].target;
    records_.push_back({head, id, target});
    slot = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(records_.size())};
    return nullptr;
}

const SceneTarget* SceneIdTable::Find(std::string_view id) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[SlotOf(HashOf(id), Head(id), id)];
    return slot.record ? &records_[slot.record - 1].target : nullptr;
}

} // namespace pv
