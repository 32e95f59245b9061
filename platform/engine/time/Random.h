#pragma once
#include <cstdint>

namespace pv {

/// Seeded uniform random numbers (xoshiro256**), the same sequence on every machine for a seed.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);

    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// A float in [min, max], both bounds included.
    float Range(float min, float max);
    /// A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    std::uint64_t Next();

private:
    std::uint64_t s_[4];
};

} // namespace pv
