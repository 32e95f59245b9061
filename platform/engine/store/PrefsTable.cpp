/*
 * Keeps the slot array and the dense entry array in step: a slot holds a key's hash and the index
 * of its entry. Put and Erase find the key through SlotOf, whose probe ends at an empty slot, so
 * one must always remain.
 */
#include "platform/engine/store/PrefsTable.h"

namespace pv::detail {

std::size_t PrefsTable::SlotOf(std::string_view key, std::uint64_t hash) const {
    if (slots_.empty()) return SIZE_MAX;
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (slot.index == kEmpty) return SIZE_MAX;
        if (slot.hash == hash && entries_[slot.index].key == key) return i;
    }
}

void PrefsTable::Place(std::uint64_t hash, std::uint32_t index) {
    std::size_t i = hash & mask_;
    while (slots_[i].index != kEmpty) i = (i + 1) & mask_;
    slots_[i] = {hash, index};
}

void PrefsTable::Grow() {
    // Doubling keeps the count a power of two, which the mask needs; the 33rd entry takes 64 slots
    // to 128.
    const std::size_t capacity = slots_.empty() ? 64 : slots_.size() * 2;
    slots_.assign(capacity, Slot{0, kEmpty});
    mask_ = capacity - 1;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) Place(Hash(entries_[i].key), i);
}

PrefsTable::Entry& PrefsTable::Put(std::string_view key, PrefValue value) {
    const std::uint64_t hash = Hash(key);
    if (const std::size_t slot = SlotOf(key, hash); slot != SIZE_MAX) {
        Entry& entry = entries_[slots_[slot].index];
        entry.value = std::move(value);
        return entry;
    }
    // At most half full, so that probes stay short.
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    entries_.push_back({std::string(key), std::move(value)});
    Place(hash, static_cast<std::uint32_t>(entries_.size() - 1));
    return entries_.back();
}

bool PrefsTable::Erase(std::string_view key) {
    const std::uint64_t hash = Hash(key);
    std::size_t hole = SlotOf(key, hash);
    if (hole == SIZE_MAX) return false;
    const std::uint32_t removed = slots_[hole].index;

    // Backward-shift deletion: pull later members of the probe run into the hole.
    for (std::size_t next = (hole + 1) & mask_; slots_[next].index != kEmpty; next = (next + 1) & mask_) {
        const std::size_t home = slots_[next].hash & mask_;
        // An entry may fill the hole only if its home does not lie after the hole on the way to
        // next, wrapping included. With 64 slots, hole 62 and next 1, home 62 moves, but home 63
        // stays, since its probe would never reach slot 62.
        const bool movable = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
        if (movable) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = {0, kEmpty};

    // Keep the entries dense: the last one takes the removed one's place.
    const auto last = static_cast<std::uint32_t>(entries_.size() - 1);
    if (removed != last) {
        // Looked up before the move below, because SlotOf compares against the key still held in
        // entries_.
        const std::size_t lastSlot = SlotOf(entries_[last].key, Hash(entries_[last].key));
        entries_[removed] = std::move(entries_[last]);
        slots_[lastSlot].index = removed;
    }
    entries_.pop_back();
    return true;
}

} // namespace pv::detail
