#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace pv {

/// Where components and scene objects live: size-classed free lists over large blocks, so that what
/// the frame loop walks sits close together in memory instead of between every other allocation of
/// the process, and spawning costs no general-heap allocation per object. Process-wide like the
/// object registry; main thread only.
class ComponentArena {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* memory, std::size_t size) noexcept;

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
    static SizeClass classes_[kLargest / kGranule];
    static std::vector<std::unique_ptr<char[]>> blocks_;
};

} // namespace pv
