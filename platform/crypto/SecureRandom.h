#pragma once
#include <cstdint>
#include <span>

namespace pv {

/// Unpredictable bytes from OpenSSL's generator, for salts and IVs (never the game's seeded random).
class SecureRandom {
public:
    /// Fills the bytes; false if the generator could not be seeded, and then the bytes must not be used.
    static bool TryFill(std::span<std::uint8_t> bytes);
};

} // namespace pv
