/*
 * Serves small sizes from free lists, one per 16-byte step up to 1024, and cuts new pieces from 64
 * KiB blocks when a list is empty. Release must get the size that was allocated, since the size
 * alone picks the list.
 */
#include "platform/engine/ComponentArena.h"

#include <new>

namespace pv {

ComponentArena::SizeClass ComponentArena::classes_[kLargest / kGranule];
std::vector<std::unique_ptr<char[]>> ComponentArena::blocks_;

void* ComponentArena::Allocate(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
    // A size of 40 rounds up to 48 and uses index 2.
    SizeClass& cls = classes_[rounded / kGranule - 1];
    if (cls.free) {
        FreeNode* node = cls.free;
        cls.free = node->next;
        return node;
    }
    // A block holds 1365 pieces of 48 bytes; its last 16 stay unused.
    if (cls.cursor == nullptr || cls.cursor + rounded > cls.end) {
        blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
        cls.cursor = blocks_.back().get();
        cls.end = cls.cursor + kBlockBytes;
    }
    void* memory = cls.cursor;
    cls.cursor += rounded;
    return memory;
}

void ComponentArena::Release(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(memory);
        return;
    }
    const std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
    SizeClass& cls = classes_[rounded / kGranule - 1];
    auto* node = static_cast<FreeNode*>(memory);
    node->next = cls.free;
    cls.free = node;
}

} // namespace pv
