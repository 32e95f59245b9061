#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "platform/engine/object/ArenaAllocator.h"

namespace pv {

class Component;

/// An object's components in order, owned. Most objects have a handful, so the first few sit in
/// the object itself; a longer list moves, whole, to arena storage, and the list stays contiguous.
/// Components are destroyed in the reverse of the order they were added in.
class ComponentList {
public:
    using Owned = std::unique_ptr<Component>;

    ComponentList() = default;
    ~ComponentList() { Clear(); }
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Owned* begin() { return Data(); }
    Owned* end() { return Data() + size_; }
    const Owned* begin() const { return Data(); }
    const Owned* end() const { return Data() + size_; }
    Owned& operator[](std::size_t i) { return Data()[i]; }
    const Owned& operator[](std::size_t i) const { return Data()[i]; }
    operator std::span<const Owned>() const { return {Data(), size_}; }

    void push_back(Owned component) {
        if (spilled_ || size_ == kInline) [[unlikely]]
            return PushSpilled(std::move(component));
        inline_[size_++] = std::move(component);
    }
    /// Destroys the last component; while it is destroyed, the list no longer holds it.
    void pop_back() {
        Owned last = std::move(Data()[--size_]);
        if (spilled_) spill_.pop_back();
    }
    /// Removes one component, keeping the order of the others.
    void erase(const Owned* at);
    void Clear() {
        while (!empty()) pop_back();
    }

private:
    static constexpr std::size_t kInline = 4;

    /// The list past its inline slots: everything moves to arena storage once.
    void PushSpilled(Owned component);
    Owned* Data() { return spilled_ ? spill_.data() : inline_.data(); }
    const Owned* Data() const { return spilled_ ? spill_.data() : inline_.data(); }

    std::array<Owned, kInline> inline_;
    ArenaVector<Owned> spill_;
    std::size_t size_ = 0;
    bool spilled_ = false;
};

} // namespace pv
