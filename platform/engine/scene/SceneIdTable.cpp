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

SceneIdTable::Head::Head(std::string_view id) {
    char bytes[kHeadSize] = {};
    std::memcpy(bytes, id.data(), std::min(id.size(), kHeadSize));
    std::memcpy(&low, bytes, sizeof low);
    std::memcpy(&high, bytes + sizeof low, sizeof high);
}

bool SceneIdTable::Holds(const Record& record, const Head& head, std::string_view id) {
    return record.length == id.size() && record.headLow == head.low && record.headHigh == head.high &&
           (id.size() <= kHeadSize ||
            std::memcmp(record.id + kHeadSize, id.data() + kHeadSize, id.size() - kHeadSize) == 0);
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
        const std::uint64_t hash = HashOf(std::string_view(records_[r].id, records_[r].length));
        std::size_t i = hash & mask;
        while (slots_[i].record) i = (i + 1) & mask;
        slots_[i] = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(r + 1)};
    }
}

std::uint32_t SceneIdTable::RecordOf(std::string_view id) {
    if ((records_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 32 : slots_.size() * 2);
    const std::uint64_t hash = HashOf(id);
    const Head head(id);
    Slot& slot = slots_[SlotOf(hash, head, id)];
    if (slot.record) return slot.record - 1;
    Record& record = records_.emplace_back();
    record.headLow = head.low;
    record.headHigh = head.high;
    record.length = static_cast<std::uint32_t>(id.size());
    record.id = id.data();
    slot = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(records_.size())};
    return slot.record - 1;
}

const SceneTarget* SceneIdTable::Add(std::string_view id, const SceneTarget& target) {
    SceneTarget& held = records_[RecordOf(id)].target;
    if (held.object) return &held;
    held = target;
    return nullptr;
}

std::uint32_t SceneIdTable::Refer(std::string_view id) { return RecordOf(id); }

const SceneTarget* SceneIdTable::Find(std::string_view id) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[SlotOf(HashOf(id), Head(id), id)];
    return slot.record ? At(slot.record - 1) : nullptr;
}

} // namespace pv
