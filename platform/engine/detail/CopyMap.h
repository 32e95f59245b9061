#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/object/ArenaAllocator.h"
#include "platform/engine/object/GameObject.h"

namespace pv::detail {

/// Originals and their copies while a template is spawned: a small open-addressing table from the
/// original's handle to the copy's, so that retargeting a reference costs a probe or two and no
/// lookup of the object behind it.
class CopyMap {
public:
    CopyMap() {
        objects_.reserve(16);
        withReferences_.reserve(16);
    }
    CopyMap(const CopyMap&) = delete; // the table may point into the map itself
    CopyMap& operator=(const CopyMap&) = delete;

    void Add(const Object& original, const Object& copy) {
        if (2 * (count_ + 1) > capacity_) [[unlikely]]
            Grow();
        Insert(original.GetHandle(), copy.GetHandle());
    }

    /// A copied object; the copies are listed in the order they were made, parents first.
    void AddObject(const GameObject& original, GameObject& copy) {
        Add(original, copy);
        objects_.push_back(&copy);
    }
    const ArenaVector<GameObject*>& CopiedObjects() const { return objects_; }

    /// The copy of an original, or an empty handle when the original is not part of the spawned
    /// tree (or is gone: a stale handle matches no entry, its generation differs).
    Handle Find(Handle original) const {
        if (original.index == 0) return {};
        const std::size_t mask = capacity_ - 1;
        for (std::size_t i = SlotOf(original, mask);; i = (i + 1) & mask) {
            const Entry& e = slots_[i];
            if (e.original == original) return e.copy;
            if (e.original.index == 0) return {};
        }
    }

    /// The copied components whose fields may hold references to retarget.
    void AddCopyWithReferences(Component* copy) { withReferences_.push_back(copy); }
    const ArenaVector<Component*>& CopiesWithReferences() const { return withReferences_; }

private:
    struct Entry {
        Handle original; ///< index 0: a free slot (the registry never hands out index 0)
        Handle copy;
    };
    static constexpr std::size_t kInitialSlots = 64; // a 10-object template with a component each fits

    static std::size_t SlotOf(Handle key, std::size_t mask) {
        return static_cast<std::size_t>((key.index * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    }

    void Insert(Handle original, Handle copy) {
        const std::size_t mask = capacity_ - 1;
        std::size_t i = SlotOf(original, mask);
        while (slots_[i].original.index != 0 && !(slots_[i].original == original)) i = (i + 1) & mask;
        if (slots_[i].original.index == 0) ++count_;
        slots_[i] = {original, copy};
    }

    // A bigger template moves the table to arena storage; the old table goes once it is copied.
    [[gnu::noinline]] void Grow() {
        ArenaVector<Entry> previous(2 * capacity_);
        previous.swap(spill_);
        const Entry* old = slots_;
        const std::size_t oldCapacity = capacity_;
        slots_ = spill_.data();
        capacity_ = spill_.size();
        count_ = 0;
        for (std::size_t i = 0; i < oldCapacity; ++i)
            if (old[i].original.index != 0) Insert(old[i].original, old[i].copy);
    }

    std::array<Entry, kInitialSlots> inline_{};
    ArenaVector<Entry> spill_;
    Entry* slots_ = inline_.data();
    std::size_t capacity_ = kInitialSlots;
    std::size_t count_ = 0;
    ArenaVector<GameObject*> objects_;
    ArenaVector<Component*> withReferences_;
};

} // namespace pv::detail
