#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace pv {

/// Where components and scene objects live: size-classed pieces of 64 KB blocks, so that what the
/// frame loop walks sits close together in memory instead of between every other allocation of
/// the process, and spawning costs no general-heap allocation per object. Process-wide like the
/// object registry; main thread only.
///
/// Each block holds pieces of one size and keeps its own free pieces. A size class hands out
/// pieces of one block at a time, so that what is made together stays together; a block whose
/// pieces are all given back is carved again from its start, in address order. (One free list
/// per size class would hand out the pieces of a torn-down scene in the order it was torn down:
/// the next scene's objects would then be scattered over all of its blocks.)
class ComponentArena {
public:
    static void* Allocate(std::size_t size) {
        if (size == 0 || size > kLargest) return ::operator new(size);
        SizeClass& cls = ClassOf(size);
        if (Block* block = cls.current) [[likely]] {
            if (FreeNode* node = block->free) {
                block->free = node->next;
                ++block->live;
                // A freed piece is cold: the next one is fetched now (its first lines, which
                // its constructor will write), not when the next allocation reads its link.
                if (const char* next = reinterpret_cast<const char*>(block->free)) {
                    __builtin_prefetch(next, 1);
                    if (size > 64) __builtin_prefetch(next + 64, 1);
                    if (size > 128) __builtin_prefetch(next + 128, 1);
                    if (size > 192) __builtin_prefetch(next + 192, 1);
                }
                return node;
            }
            if (block->cursor + PieceBytes(size) <= block->End()) {
                void* memory = block->cursor;
                block->cursor += PieceBytes(size);
                ++block->live;
                return memory;
            }
        }
        return AllocateFromAnotherBlock(cls, PieceBytes(size));
    }

    static void Release(void* memory, std::size_t size) noexcept {
        if (!memory) return;
        if (size == 0 || size > kLargest) {
            ::operator delete(memory);
            return;
        }
        Block* block = BlockOf(memory);
        auto* node = static_cast<FreeNode*>(memory);
        node->next = block->free;
        block->free = node;
        --block->live;
        if (block == ClassOf(size).current) {
            if (block->live == 0) block->Restart(); // the current block carves from its start again
        } else if (block->live == 0 || !block->listed) {
            ReleasedOutsideCurrent(*block);
        }
    }

private:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 1024; ///< bigger components come from the general heap
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    struct FreeNode {
        FreeNode* next;
    };
    struct SizeClass;
    /// The head of a block (its first bytes); the pieces follow it.
    struct alignas(64) Block {
        FreeNode* free = nullptr;
        char* cursor = nullptr; ///< where the next piece never handed out starts
        std::size_t live = 0;   ///< pieces handed out and not given back
        SizeClass* owner = nullptr;
        Block* previous = nullptr; ///< in the owner's list of blocks with free pieces
        Block* next = nullptr;
        bool listed = false;
        std::uint32_t color = 0; ///< where its pieces start past the head (see EmptyBlock)
        char* Start() { return reinterpret_cast<char*>(this) + sizeof(Block) + color; }
        char* End() { return reinterpret_cast<char*>(this) + kBlockBytes; }
        void Restart() {
            free = nullptr;
            cursor = Start();
        }
    };
    struct SizeClass {
        Block* current = nullptr;
        Block* withFree = nullptr; ///< blocks other than the current one that have free pieces
    };

    static SizeClass& ClassOf(std::size_t size) { return classes_[(size - 1) / kGranule]; }
    static std::size_t PieceBytes(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }
    static Block* BlockOf(void* memory) {
        return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(memory) & ~(kBlockBytes - 1));
    }
    /// The current block is used up: another block of the class with free pieces, else an empty
    /// block, becomes the current one.
    static void* AllocateFromAnotherBlock(SizeClass& cls, std::size_t pieceBytes);
    /// A piece went back to a block that is not its class's current one.
    static void ReleasedOutsideCurrent(Block& block) noexcept;
    static void List(Block& block) noexcept;
    static void Unlist(Block& block) noexcept;
    /// A block with no pieces handed out: a kept one, else a new one.
    static Block* EmptyBlock();

    static constexpr std::size_t kChunkBytes = 32 * kBlockBytes;
    /// Every block, in chunks freed at exit.
    struct Blocks {
        std::vector<char*> chunks;
        char* unused = nullptr; ///< the blocks of the last chunk not used yet
        char* unusedEnd = nullptr;
        std::size_t made = 0;
        Block* empty = nullptr; ///< blocks with no pieces handed out, kept for any class (linked by next)
        ~Blocks();
    };
    static SizeClass classes_[kLargest / kGranule];
    static Blocks blocks_;
};

} // namespace pv
