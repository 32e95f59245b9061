#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/object/ComponentArena.h"

namespace pv {

/// A standard allocator over the component arena, for the small lists every object carries (its
/// components, its children) and the scratch lists of a spawn: they cost no general-heap
/// allocation and sit next to the objects they belong to. Main thread only, like the arena.
template <class T>
class ArenaAllocator {
public:
    using value_type = T;

    ArenaAllocator() noexcept = default;
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(ComponentArena::Allocate(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { ComponentArena::Release(memory, n * sizeof(T)); }

    template <class U>
    bool operator==(const ArenaAllocator<U>&) const noexcept {
        return true;
    }
};

/// A vector whose storage comes from the component arena.
template <class T>
using ArenaVector = std::vector<T, ArenaAllocator<T>>;

} // namespace pv
