#include "platform/engine/object/ComponentArena.h"

namespace pv {

ComponentArena::SizeClass ComponentArena::classes_[kLargest / kGranule];
ComponentArena::Blocks ComponentArena::blocks_;

ComponentArena::Blocks::~Blocks() {
    for (char* chunk : chunks) ::operator delete (static_cast<void*>(chunk), std::align_val_t{kBlockBytes});
}

ComponentArena::Block* ComponentArena::EmptyBlock() {
    if (Block* block = blocks_.empty) {
        blocks_.empty = block->next;
        return block;
    }
    if (blocks_.unused == blocks_.unusedEnd) {
        // Blocks come a chunk at a time: one allocation, its pages touched only as they are used.
        // Each is aligned to its size, so that a piece finds its block by its address alone.
        blocks_.chunks.reserve(blocks_.chunks.size() + 1); // first, so that a failure leaks nothing
        auto* chunk = static_cast<char*>(::operator new (kChunkBytes, std::align_val_t{kBlockBytes}));
        blocks_.chunks.push_back(chunk);
        blocks_.unused = chunk;
        blocks_.unusedEnd = chunk + kChunkBytes;
    }
    Block* block = new (blocks_.unused) Block;
    // Blocks start their pieces at one of 32 offsets in turn, 64 bytes apart: every block being
    // aligned alike, the pieces made together by different classes would otherwise fall into the
    // same cache sets.
    block->color = static_cast<std::uint32_t>(blocks_.made++ * 7 % 32 * 64);
    blocks_.unused += kBlockBytes;
    return block;
}

void* ComponentArena::AllocateFromAnotherBlock(SizeClass& cls, std::size_t pieceBytes) {
    Block* block = cls.withFree;
    if (block) {
        Unlist(*block);
    } else {
        block = EmptyBlock();
        block->owner = &cls;
        block->live = 0;
        block->Restart();
    }
    cls.current = block;         // the one it replaces is used up: it is listed again once a piece of it is freed
    return Allocate(pieceBytes); // from the new current block, which has a free piece or room
}

void ComponentArena::ReleasedOutsideCurrent(Block& block) noexcept {
    if (block.live == 0) {
        if (block.listed) Unlist(block);
        block.owner = nullptr;
        block.next = blocks_.empty;
        blocks_.empty = &block;
        return;
    }
    if (!block.listed) List(block);
}

void ComponentArena::List(Block& block) noexcept {
    SizeClass& cls = *block.owner;
    block.previous = nullptr;
    block.next = cls.withFree;
    if (cls.withFree) cls.withFree->previous = &block;
    cls.withFree = &block;
    block.listed = true;
}

void ComponentArena::Unlist(Block& block) noexcept {
    if (block.previous)
        block.previous->next = block.next;
    else
        block.owner->withFree = block.next;
    if (block.next) block.next->previous = block.previous;
    block.previous = block.next = nullptr;
    block.listed = false;
}

} // namespace pv
