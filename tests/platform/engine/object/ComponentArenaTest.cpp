#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "platform/engine/object/ComponentArena.h"

using namespace pv;

namespace {

// A size no engine type has, so that only this test's pieces are in its blocks.
constexpr std::size_t kOddSize = 1000;
constexpr std::size_t kOddPiece = 1008;

std::uintptr_t Address(void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(ComponentArenaTest, PiecesGivenBackInAnyOrderAreHandedOutAgainInAddressOrder) {
    // A scene torn down in any order: the next one's objects are laid out one after another again.
    std::vector<void*> first(200);
    for (void*& p : first) p = ComponentArena::Allocate(kOddSize);
    std::vector<void*> shuffled = first;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    for (void* p : shuffled) ComponentArena::Release(p, kOddSize);

    std::vector<void*> again(first.size());
    for (void*& p : again) p = ComponentArena::Allocate(kOddSize);
    std::size_t steps = 0;
    for (std::size_t i = 1; i < again.size(); ++i)
        if (Address(again[i]) == Address(again[i - 1]) + kOddPiece) ++steps;
    // Every piece follows the one before it, but where one block ends and the next begins.
    EXPECT_GE(steps, again.size() - 4);
    auto blocksOf = [](const std::vector<void*>& pieces) {
        std::set<std::uintptr_t> blocks;
        for (void* p : pieces) blocks.insert(Address(p) / (64 * 1024));
        return blocks;
    };
    EXPECT_EQ(blocksOf(first), blocksOf(again)) << "the same blocks are used again, no more";
    for (void* p : again) ComponentArena::Release(p, kOddSize);
}

TEST(ComponentArenaTest, LivePiecesOfEverySizeKeepTheirBytesThroughAnyMixOfAllocationsAndReleases) {
    struct Piece {
        std::size_t size;
        unsigned char fill;
    };
    std::map<void*, Piece> live;
    std::mt19937 random(11);
    const std::size_t sizes[] = {8, 16, 24, 40, 64, 96, 200, 512, 1000, 1024, 1500};
    auto allocate = [&] {
        const std::size_t size = sizes[random() % std::size(sizes)];
        void* p = ComponentArena::Allocate(size);
        const auto fill = static_cast<unsigned char>(random());
        std::memset(p, fill, size);
        ASSERT_TRUE(live.emplace(p, Piece{size, fill}).second) << "a piece handed out twice";
    };
    auto release = [&] {
        auto it = live.begin();
        std::advance(it, static_cast<long>(random() % live.size()));
        ComponentArena::Release(it->first, it->second.size);
        live.erase(it);
    };
    // Rounds that grow and shrink the set, so that blocks fill, empty, and are half given back.
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 3000; ++i) allocate();
        const std::size_t keep = round % 2 ? 0 : live.size() / 3;
        while (live.size() > keep) release();
    }
    for (int i = 0; i < 2000; ++i) random() % 3 ? allocate() : release();

    for (const auto& [p, piece] : live) {
        const auto* bytes = static_cast<const unsigned char*>(p);
        const unsigned char fill = piece.fill;
        ASSERT_TRUE(std::all_of(bytes, bytes + piece.size, [fill](unsigned char b) { return b == fill; }))
            << "a live piece was written over";
    }
    for (const auto& [p, piece] : live) ComponentArena::Release(p, piece.size);
}

} // namespace
