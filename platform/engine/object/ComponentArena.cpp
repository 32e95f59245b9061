#include "platform/engine/object/ComponentArena.h"

namespace pv {

ComponentArena::SizeClass ComponentArena::classes_[kLargest / kGranule];
std::vector<std::unique_ptr<char[]>> ComponentArena::blocks_;

void* ComponentArena::Carve(SizeClass& cls, std::size_t rounded) {
    if (cls.cursor == nullptr || cls.cursor + rounded > cls.end) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
        cls.cursor = blocks_.back().get();
        cls.end = cls.cursor + kBlockBytes;
    }
    void* memory = cls.cursor;
    cls.cursor += rounded;
    return memory;
}

} // namespace pv
