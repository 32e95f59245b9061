/*
 * Keeps the table behind handles: construction takes a slot, destruction empties it and advances
 * its generation so that old handles stop matching.
 */
#include "platform/engine/object/Object.h"

namespace pv {

// Slot 0 exists from the start and is never handed out, so a default handle reads as empty.
std::vector<ObjectRegistry::Slot> ObjectRegistry::slots_(1);
std::vector<std::uint32_t> ObjectRegistry::free_;
std::size_t ObjectRegistry::live_ = 0;

Object::Object() : handle_(ObjectRegistry::Add(this)) {}
Object::~Object() { ObjectRegistry::Remove(handle_); }

Handle ObjectRegistry::AddSlot(Object* object) {
    const auto index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
    return Occupy(index, object);
}

void ObjectRegistry::Remove(Handle handle) noexcept {
    if (handle.index == 0 || handle.index >= slots_.size()) return;
    Slot& slot = slots_[handle.index];
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    free_.push_back(handle.index);
    --live_;
}

} // namespace pv
