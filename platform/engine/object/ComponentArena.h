#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace pv {

/// Where components and scene objects live: size-classed free lists over large blocks, so that what
/// the frame loop walks sits close together in memory instead of between every other allocation of
/// the process, and spawning costs no general-heap allocation per object. Process-wide like the
/// object registry; main thread only.
class ComponentArena {
public:
    static void* Allocate(std::size_t size) {
        if (size == 0 || size > kLargest) return ::operator new(size);
        SizeClass& cls = ClassOf(size);
        if (FreeNode* node = cls.free) [[likely]] {
            cls.free = node->next;
            // Freed pieces are scattered and cold after a scene is torn down: the next one is
            // fetched now (its first lines, which its constructor will write), not when the next
            // allocation of this size reads its link.
            if (const char* next = reinterpret_cast<const char*>(cls.free)) {
                __builtin_prefetch(next, 1);
                if (size > 64) __builtin_prefetch(next + 64, 1);
                if (size > 128) __builtin_prefetch(next + 128, 1);
                if (size > 192) __builtin_prefetch(next + 192, 1);
            }
            return node;
        }
        return Carve(cls, (size + kGranule - 1) / kGranule * kGranule);
    }

    static void Release(void* memory, std::size_t size) noexcept {
        if (!memory) return;
        if (size == 0 || size > kLargest) {
            ::operator delete(memory);
            return;
        }
        SizeClass& cls = ClassOf(size);
        auto* node = static_cast<FreeNode*>(memory);
        node->next = cls.free;
        cls.free = node;
    }

private:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 1024; ///< bigger components come from the general heap
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    struct FreeNode {
        FreeNode* next;
    };
    struct SizeClass {
        FreeNode* free = nullptr;
        char* cursor = nullptr;
        char* end = nullptr;
    };
    static SizeClass& ClassOf(std::size_t size) { return classes_[(size - 1) / kGranule]; }
    /// A fresh piece of a size class's current block, starting a new block when it is used up.
    static void* Carve(SizeClass& cls, std::size_t rounded);

    static SizeClass classes_[kLargest / kGranule];
    static std::vector<std::unique_ptr<char[]>> blocks_;
};

} // namespace pv
