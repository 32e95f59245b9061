#pragma once
#include <optional>
#include <span>
#include <vector>

/// New values for some of the enemy AI distances of one spawned enemy, addressed by its entry in an
/// objective's AsociatedObjects. Reads like the design table: At(2).S(15).H(20).M(60).
struct EnemyOverride {
    int entry = 0;
    std::optional<float> sight;
    std::optional<float> friendHurt;
    std::optional<float> maxStand;

    constexpr EnemyOverride S(float v) const { return With(&EnemyOverride::sight, v); }
    constexpr EnemyOverride H(float v) const { return With(&EnemyOverride::friendHurt, v); }
    constexpr EnemyOverride M(float v) const { return With(&EnemyOverride::maxStand, v); }

private:
    constexpr EnemyOverride With(std::optional<float> EnemyOverride::*value, float v) const {
        EnemyOverride copy = *this;
        copy.*value = v;
        return copy;
    }
};

constexpr EnemyOverride At(int entry) {
    EnemyOverride o;
    o.entry = entry;
    return o;
}

/// Overrides on the copies spawned for one objective of the running level.
struct ObjectiveOverrides {
    int objective = 0;
    std::vector<EnemyOverride> enemies;
};

/// How one level looks and how its first enemies behave.
struct LevelSetup {
    int look = 0; ///< wall and ground look 1..6; 0 leaves the materials as they are
    float lightIntensity = 1;
    std::vector<EnemyOverride> firstObjective; ///< on objective 0, in row order
};

/// The AI distances every spawned enemy starts with, before any override.
struct EnemySpawnValues {
    float sight = 25;
    float notice = 10;
    float friendHurt = 10;
    float minStand = 5;
    float maxStand = 20;
};

/// The per-level look and enemy tuning of the gameplay scene, as data: one row per level (0..20),
/// plus level 4's retuning in the middle of the level.
class LevelSetupTable {
public:
    /// Spawn values at the start of a level (objective 0).
    static EnemySpawnValues LevelStartValues(int level);
    /// Spawn values when a later objective's enemies appear.
    static EnemySpawnValues ObjectiveSwapValues(int level);
    /// The row of a level; none for levels without their own setup (negative or above 20).
    static const LevelSetup* Find(int level);
    /// Overrides applied after the swap to objective `progress` of `level`, in row order.
    static std::span<const ObjectiveOverrides> MidLevel(int level, int progress);
    /// Number of levels with their own setup.
    static int Count();
};
