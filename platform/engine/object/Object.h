#pragma once
#include <cstdint>
#include <vector>

namespace pv {

/// A slot in the object registry plus the generation that was current when the handle was made.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

/// Base of everything a handle can point at: scene objects, components, assets.
/// Registers itself on construction and unregisters on destruction, so every handle to a destroyed
/// object reads as empty.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const noexcept { return handle_; }

private:
    Handle handle_;
};

/// Process-wide table from handle to live object. It is process-wide on purpose: handles kept in the
/// game's static members must read empty, never dangle, after the engine that made them is gone.
/// Main thread only.
class ObjectRegistry {
public:
    static Handle Add(Object* object) {
        if (free_.empty()) [[unlikely]]
            return AddSlot(object);
        const std::uint32_t index = free_.back();
        free_.pop_back();
        return Occupy(index, object);
    }
    static void Remove(Handle handle) noexcept;
    static Object* Get(Handle handle) noexcept {
        if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    static std::size_t LiveCount() noexcept { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    static Handle AddSlot(Object* object);
    static Handle Occupy(std::uint32_t index, Object* object) {
        Slot& slot = slots_[index];
        slot.object = object;
        ++live_;
        return {index, slot.generation};
    }
    static std::vector<Slot> slots_;
    static std::vector<std::uint32_t> free_;
    static std::size_t live_;
};

} // namespace pv
