/*
 * Handles the less common changes to an owned component list: growing past the inline slots and
 * removing from the middle.
 */
#include "platform/engine/object/ComponentList.h"

#include <iterator>

#include "platform/engine/object/Component.h"

namespace pv {

void ComponentList::PushSpilled(Owned component) {
    if (!spilled_) {
        spill_.reserve(2 * kInline);
        for (Owned& c : inline_) spill_.push_back(std::move(c));
        spilled_ = true;
    }
    spill_.push_back(std::move(component));
    ++size_;
}

void ComponentList::erase(const Owned* at) {
    const auto index = static_cast<std::size_t>(at - Data());
    if (index >= size_) return;
    // Held until return, so the component's destructor runs after the gap is closed and size_ is
    // lowered.
    Owned removed = std::move(Data()[index]);
    for (std::size_t i = index; i + 1 < size_; ++i) Data()[i] = std::move(Data()[i + 1]);
    --size_;
    if (spilled_) spill_.pop_back();
}

} // namespace pv
