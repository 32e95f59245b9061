#pragma once
#include <array>
#include <cstdint>

namespace pv::detail {

/// Lookup tables of Rijndael, computed at compile time from the field arithmetic so that no table is
/// typed in by hand. Words hold one state column with row 0 in the lowest byte; `encrypt[r][x]` is
/// the column that byte x of row r adds after SubBytes and MixColumns, `decrypt[r][x]` the same after
/// InvSubBytes and InvMixColumns (the four tables of each are one table rotated by a byte per row).
struct RijndaelTables {
    std::array<std::uint8_t, 256> sbox{};
    std::array<std::uint8_t, 256> inverseSbox{};
    std::array<std::array<std::uint32_t, 256>, 4> encrypt{};
    std::array<std::array<std::uint32_t, 256>, 4> decrypt{};

    static constexpr RijndaelTables Build() {
        RijndaelTables t;
        // Multiplicative inverses through powers of the generator 3.
        std::array<std::uint8_t, 256> power{};
        std::array<std::uint8_t, 256> logarithm{};
        std::uint8_t p = 1;
        for (int i = 0; i < 255; ++i) {
            power[i] = p;
            logarithm[p] = static_cast<std::uint8_t>(i);
            p = Multiply(p, 3);
        }
        for (int x = 0; x < 256; ++x) {
            const std::uint8_t inverse = x == 0 ? 0 : power[(255 - logarithm[x]) % 255];
            const std::uint8_t s = Affine(inverse);
            t.sbox[x] = s;
            t.inverseSbox[s] = static_cast<std::uint8_t>(x);
        }
        for (int x = 0; x < 256; ++x) {
            const std::uint8_t s = t.sbox[x];
            const std::uint8_t si = t.inverseSbox[x];
            const std::uint32_t e = Column(Multiply(s, 2), s, s, Multiply(s, 3));
            const std::uint32_t d = Column(Multiply(si, 14), Multiply(si, 9), Multiply(si, 13), Multiply(si, 11));
            for (int row = 0; row < 4; ++row) {
                t.encrypt[row][x] = RotateLeft(e, 8 * row);
                t.decrypt[row][x] = RotateLeft(d, 8 * row);
            }
        }
        return t;
    }

    /// Product in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
    static constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
        std::uint8_t product = 0;
        while (b != 0) {
            if (b & 1) product ^= a;
            a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
            b >>= 1;
        }
        return product;
    }

    static constexpr std::uint32_t RotateLeft(std::uint32_t w, int bits) {
        return bits == 0 ? w : (w << bits) | (w >> (32 - bits));
    }

private:
    static constexpr std::uint8_t Affine(std::uint8_t b) {
        const auto rot = [b](int n) { return static_cast<std::uint8_t>((b << n) | (b >> (8 - n))); };
        return static_cast<std::uint8_t>(b ^ rot(1) ^ rot(2) ^ rot(3) ^ rot(4) ^ 0x63);
    }
    static constexpr std::uint32_t Column(std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
        return std::uint32_t{r0} | (std::uint32_t{r1} << 8) | (std::uint32_t{r2} << 16) | (std::uint32_t{r3} << 24);
    }
};

} // namespace pv::detail
