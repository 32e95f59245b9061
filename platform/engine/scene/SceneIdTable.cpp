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
    return h | 1;
}

bool SceneIdTable::Holds(const Slot& slot, std::uint64_t hash, std::string_view id) {
    if (slot.hash != hash || slot.id.size() != id.size()) return false;
    const std::size_t head = std::min(id.size(), kHeadSize);
    return std::memcmp(slot.head, id.data(), head) == 0 &&
           (id.size() <= kHeadSize || slot.id.substr(head) == id.substr(head));
}

void SceneIdTable::Reserve(std::size_t count) {
    const std::size_t wanted = std::bit_ceil(count * 2 + 16); // at most half full
    if (wanted <= slots_.size()) return;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(wanted, Slot{});
    used_ = 0;
    for (const Slot& s : old)
        if (s.hash) Add(s.id, s.target);
}

void SceneIdTable::Grow() { Reserve(slots_.empty() ? 16 : slots_.size()); }

const SceneTarget* SceneIdTable::Add(std::string_view id, const SceneTarget& target) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const std::uint64_t hash = HashOf(id);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.hash) {
            slot.hash = hash;
            std::memcpy(slot.head, id.data(), std::min(id.size(), kHeadSize));
            slot.id = id;
            slot.target = target;
            ++used_;
            return nullptr;
        }
        if (Holds(slot, hash, id)) return &slot.target;
    }
}

const SceneTarget* SceneIdTable::Find(std::string_view id) const {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = HashOf(id);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.hash) return nullptr;
        if (Holds(slot, hash, id)) return &slot.target;
    }
}

} // namespace pv
