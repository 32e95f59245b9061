/*
 * Keeps the per-level look and enemy tuning in tables built on first use and answers lookups by
 * level index. Values come in layers: the spawn values give a fresh enemy its base distances, then
 * a row from Find or MidLevel replaces some of them, entry by entry. A caller must therefore write
 * the base values before it applies overrides. Returned pointers and spans refer to function-local
 * statics, so the caller does not own them and they last until program exit.
 */
#include "missions/LevelSetupTable.h"

#include <array>

namespace {

// One row per level: look, light intensity, overrides on objective 0 (k: S sight, H friend-hurt,
// M maximum stand distance). Levels that share a look or a tuning still get their own row, so a
// designer can retune one without touching another.
const std::array<LevelSetup, 21>& Rows() {
    // The position in the array is the level number, so inserting or removing a row shifts the
    // later levels. Entry 0 of level 0 shows the merge: sight 25, friend-hurt 20 and maximum stand
    // 7 are written, while notice 10 and minimum stand 5 stay as spawned.
    static const std::array<LevelSetup, 21> rows{{
        /* 0 */ {0, 1.5f, {At(0).S(25).H(20).M(7), At(1).S(15).H(20), At(2).S(15), At(5).H(30).M(100)}},
        /* 1 */ {1, 1.0f, {At(3).H(20).M(10), At(5).S(30).H(20).M(80), At(6).H(20).M(80), At(7).H(20).M(80)}},
        /* 2 */
        {2,
         1.0f,
         {At(0).S(20).H(20), At(1).S(15).H(15).M(15), At(2).S(15).H(20).M(60), At(3).H(7).M(15), At(4).H(20),
          At(5).H(20).M(7)}},
        /* 3 */
        {3,
         1.0f,
         {At(0).H(25), At(1).H(15), At(2).S(10).H(15), At(3).H(20).M(40), At(4).M(7), At(5).S(15).M(7), At(6).M(7),
          At(7).M(40), At(8).H(12).M(40), At(9).M(40), At(10).H(15).M(60), At(11).S(35).H(15).M(60), At(12).S(35).M(60),
          At(13).S(35).M(60)}},
        /* 4 */
        {4, 1.0f, {At(0).M(40), At(4).M(40), At(7).H(20).M(40), At(9).H(25), At(10).S(40).M(40), At(12).S(40).M(40)}},
        /* 5 */ {5, 1.0f, {At(0).M(40), At(2).H(20), At(3).S(40).H(25), At(4).S(40).M(40)}},
        /* 6 */ {6, 1.0f, {At(0).M(40), At(2).S(40).M(40), At(3).S(40).H(20), At(4).H(25).M(40)}},
        /* 7 */ {6, 1.0f, {At(0).M(40), At(2).S(40).M(40), At(3).S(40).H(20), At(4).H(25).M(40)}},
        /* 8 */ {5, 1.0f, {At(0).M(40), At(2).S(40).M(40), At(3).S(40).H(20), At(4).H(25).M(40)}},
        /* 9 */
        {2,
         1.0f,
         {At(0).S(20).H(20), At(1).S(15).H(15).M(15), At(2).S(15).H(20).M(60), At(3).H(7).M(15), At(4).H(20),
          At(5).H(20).M(7)}},
        /* 10 */
        {3,
         1.0f,
         {At(0).H(25), At(1).H(15), At(2).S(10).H(15), At(3).H(20).M(40), At(4).M(7), At(5).S(15).M(7), At(6).M(7),
          At(7).M(40), At(8).H(12).M(40), At(9).M(40), At(10).H(15).M(60), At(11).S(35).H(15).M(60)}},
        /* 11 */ {4, 1.0f, {At(0).M(40), At(4).M(40), At(7).S(40).H(20).M(40), At(8).S(40), At(9).H(25)}},
        /* 12 */ {5, 1.0f, {At(0).M(40), At(2).H(20), At(3).S(40).H(25), At(4).S(40).M(40)}},
        /* 13 */ {0, 1.0f, {At(0).M(40), At(2).H(20), At(3).S(40).H(25)}},
        /* 14 */ {0, 1.5f, {At(0).S(25).H(20).M(7), At(1).S(15).H(20), At(2).S(15)}},
        /* 15 */ {1, 1.0f, {At(3).H(20).M(10), At(5).S(30).H(20).M(80)}},
        /* 16 */
        {2,
         1.0f,
         {At(0).S(20).H(20), At(1).S(15).H(15).M(15), At(2).S(15).H(20).M(60), At(3).H(7).M(15), At(4).H(20),
          At(5).H(20).M(7)}},
        /* 17 */
        {3,
         1.0f,
         {At(0).H(25), At(1).H(15), At(2).S(10).H(15), At(3).H(20).M(40), At(4).M(7), At(5).S(15).M(7), At(6).M(7),
          At(7).M(40), At(8).H(12).M(40), At(9).M(40)}},
        /* 18 */ {4, 1.0f, {At(0).M(40), At(4).M(40), At(7).H(20).M(40), At(9).H(25), At(10).S(40).M(40)}},
        /* 19 */ {5, 1.0f, {At(0).M(40), At(1).M(40)}},
        /* 20 */ {6, 1.0f, {At(0).M(40), At(2).S(40).M(40), At(3).S(40).H(20), At(4).H(25).M(40)}},
    }};
    return rows;
}

// Level 4 retunes its enemies when objectives 1 and 3 begin. At 3 it is objective 1's late
// reinforcements (entries 15 and 16) that are retuned, not objective 3's.
const std::array<ObjectiveOverrides, 2>& Level4AtProgress1() {
    // The first row addresses objective 1's new copies, which spawn with maximum stand 10 and get
    // 30 for entries 0 to 2. The second reaches back to objective 0's copies and changes only
    // their friend-hurt distance.
    static const std::array<ObjectiveOverrides, 2> rows{{
        {1, {At(0).M(30), At(1).M(30), At(2).M(30)}},
        {0, {At(2).H(25), At(3).H(15), At(4).H(20), At(5).H(20), At(8).H(20), At(12).H(15)}},
    }};
    return rows;
}

const std::array<ObjectiveOverrides, 1>& Level4AtProgress3() {
    static const std::array<ObjectiveOverrides, 1> rows{{{1, {At(15).M(30), At(16).M(30)}}}};
    return rows;
}

} // namespace

EnemySpawnValues LevelSetupTable::LevelStartValues(int level) {
    EnemySpawnValues values;
    // Level 20 lowers the default 20 to 7; its row then raises entries 0, 2 and 4 to 40, so entry
    // 3 keeps 7.
    if (level == 20) values.maxStand = 7;
    return values;
}

EnemySpawnValues LevelSetupTable::ObjectiveSwapValues(int level) {
    EnemySpawnValues values;
    values.minStand = 4;
    // Level 4 halves the default 20; MidLevel can raise single entries again afterwards.
    if (level == 4) values.maxStand = 10;
    return values;
}

const LevelSetup* LevelSetupTable::Find(int level) {
    // The check comes before the cast, because a negative level would turn into a huge unsigned
    // index.
    if (level < 0 || level >= Count()) return nullptr;
    return &Rows()[static_cast<std::size_t>(level)];
}

std::span<const ObjectiveOverrides> LevelSetupTable::MidLevel(int level, int progress) {
    // An empty span means nothing to retune, so a caller can loop over the result without a check.
    if (level != 4) return {};
    if (progress == 1) return Level4AtProgress1();
    if (progress == 3) return Level4AtProgress3();
    return {};
}

int LevelSetupTable::Count() { return static_cast<int>(Rows().size()); }
