#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/store/PrefValue.h"

namespace pv::detail {

/// The store's values in memory: an open-addressing hash table (linear probing, power-of-two
/// slots) over a dense array of entries, so that a read is one hash of the key, a probe or two
/// and one key comparison, without chasing nodes.
class PrefsTable {
public:
    struct Entry {
        std::string key;
        PrefValue value;
    };

    /// Short keys (the game's are 5 to 25 bytes) are hashed 8 bytes at a time; the tail is read
    /// with fixed-size loads that may overlap bytes already read.
    static std::uint64_t Hash(std::string_view key) noexcept {
        const char* p = key.data();
        const std::size_t n = key.size();
        std::uint64_t h = n * 0x9E3779B97F4A7C15ull;
        if (n >= 8) {
            std::size_t i = 0;
            for (; i + 8 <= n; i += 8) h = Mix(h ^ Load8(p + i));
            if (i < n) h = Mix(h ^ Load8(p + n - 8));
        } else if (n >= 4) {
            h = Mix(h ^ (Load4(p) | (Load4(p + n - 4) << 32)));
        } else if (n > 0) {
            const auto byte = [&](std::size_t i) {
                return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]));
            };
            h = Mix(h ^ (byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16)));
        }
        // A full avalanche, so that the low bits that pick the slot depend on every byte.
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 33);
    }

    const PrefValue* Find(std::string_view key) const noexcept {
        if (entries_.empty()) return nullptr;
        const std::uint64_t hash = Hash(key);
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.index == kEmpty) return nullptr;
            if (slot.hash == hash && entries_[slot.index].key == key) return &entries_[slot.index].value;
        }
    }

    /// Inserts or replaces; returns the stored entry (valid until the next change).
    Entry& Put(std::string_view key, PrefValue value);
    /// False when the key was absent.
    bool Erase(std::string_view key);
    void Clear() {
        entries_.clear();
        slots_.clear();
        mask_ = 0;
    }
    std::size_t Size() const { return entries_.size(); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        std::uint64_t hash;
        std::uint32_t index;
    };

    static std::uint64_t Load8(const char* p) noexcept {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    static std::uint64_t Load4(const char* p) noexcept {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    static std::uint64_t Mix(std::uint64_t v) noexcept {
        v *= 0xBF58476D1CE4E5B9ull;
        return v ^ (v >> 31);
    }
    std::size_t SlotOf(std::string_view key, std::uint64_t hash) const;
    void Grow();
    void Place(std::uint64_t hash, std::uint32_t index);

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
};

} // namespace pv::detail
