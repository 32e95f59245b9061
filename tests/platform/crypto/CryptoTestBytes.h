/*
 * Both methods draw from one engine and advance it, so the bytes a test gets depend on its seed
 * and on the order and sizes of its earlier calls.
 */
#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <vector>

/// Reproducible pseudo-random keys, IVs and texts for the cipher tests.
class CryptoTestBytes {
public:
    explicit CryptoTestBytes(std::uint32_t seed) : engine_(seed) {}

    std::vector<std::uint8_t> Bytes(std::size_t n) {
        std::vector<std::uint8_t> out(n);
        // Keeps the low 8 bits of each 32-bit draw.
        for (auto& b : out) b = static_cast<std::uint8_t>(engine_());
        return out;
    }
    std::array<std::uint8_t, 32> Block() {
        std::array<std::uint8_t, 32> out{};
        for (auto& b : out) b = static_cast<std::uint8_t>(engine_());
        return out;
    }

private:
    std::mt19937 engine_;
};
