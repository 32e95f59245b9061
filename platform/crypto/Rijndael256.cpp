#include "platform/crypto/Rijndael256.h"

#include <utility>

#include "platform/crypto/RijndaelTables.h"

namespace pv {

namespace {

constexpr RijndaelTables kTables = RijndaelTables::Build();
static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x53] == 0xed && kTables.inverseSbox[0x63] == 0x00);

using State = std::array<std::uint32_t, 8>;

// Row r of column j moves to column j - kShift[r] (ShiftRows for eight columns shifts rows 1, 2 and
// 3 by 1, 3 and 4, not by 1, 2 and 3 as for four), so a new column j takes row r from column j + kShift[r].
constexpr std::array<std::size_t, 4> kShift{0, 1, 3, 4};

constexpr std::uint32_t Byte(std::uint32_t w, int row) { return (w >> (8 * row)) & 0xff; }

std::uint32_t LoadColumn(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

void StoreColumn(std::uint32_t w, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(w);
    p[1] = static_cast<std::uint8_t>(w >> 8);
    p[2] = static_cast<std::uint8_t>(w >> 16);
    p[3] = static_cast<std::uint8_t>(w >> 24);
}

/// Calls f(j) for j = 0 ... 7, unrolled so that column indices are constants.
template <class F>
[[gnu::always_inline]] inline void ForEachColumn(F&& f) {
    [&]<std::size_t... J>(std::index_sequence<J...>) { (f(std::integral_constant<std::size_t, J>{}), ...); }
    (std::make_index_sequence<8>{});
}

State LoadWhitened(const std::uint8_t* in, const std::uint32_t* roundKey) {
    State s;
    ForEachColumn([&](auto j) { s[j] = LoadColumn(in + 4 * j) ^ roundKey[j]; });
    return s;
}

/// One full round; the inverse round takes each row from the column the shift came from.
template <bool Inverse>
[[gnu::always_inline]] inline State Round(const State& s, const std::uint32_t* roundKey) {
    const auto& t = Inverse ? kTables.decrypt : kTables.encrypt;
    State next;
    ForEachColumn([&](auto j) {
        constexpr std::size_t c1 = Inverse ? (j + 8 - kShift[1]) % 8 : (j + kShift[1]) % 8;
        constexpr std::size_t c2 = Inverse ? (j + 8 - kShift[2]) % 8 : (j + kShift[2]) % 8;
        constexpr std::size_t c3 = Inverse ? (j + 8 - kShift[3]) % 8 : (j + kShift[3]) % 8;
        next[j] = t[0][Byte(s[j], 0)] ^ t[1][Byte(s[c1], 1)] ^ t[2][Byte(s[c2], 2)] ^ t[3][Byte(s[c3], 3)] ^
                  roundKey[j];
    });
    return next;
}

/// The last round: substitution and row shift without column mixing.
template <bool Inverse>
[[gnu::always_inline]] inline void FinalRound(const State& s, const std::uint32_t* roundKey, std::uint8_t* out) {
    const auto& box = Inverse ? kTables.inverseSbox : kTables.sbox;
    ForEachColumn([&](auto j) {
        constexpr std::size_t c1 = Inverse ? (j + 8 - kShift[1]) % 8 : (j + kShift[1]) % 8;
        constexpr std::size_t c2 = Inverse ? (j + 8 - kShift[2]) % 8 : (j + kShift[2]) % 8;
        constexpr std::size_t c3 = Inverse ? (j + 8 - kShift[3]) % 8 : (j + kShift[3]) % 8;
        const std::uint32_t w = std::uint32_t{box[Byte(s[j], 0)]} | (std::uint32_t{box[Byte(s[c1], 1)]} << 8) |
                                (std::uint32_t{box[Byte(s[c2], 2)]} << 16) |
                                (std::uint32_t{box[Byte(s[c3], 3)]} << 24);
        StoreColumn(w ^ roundKey[j], out + 4 * j);
    });
}

std::uint32_t SubWord(std::uint32_t w) {
    return std::uint32_t{kTables.sbox[Byte(w, 0)]} | (std::uint32_t{kTables.sbox[Byte(w, 1)]} << 8) |
           (std::uint32_t{kTables.sbox[Byte(w, 2)]} << 16) | (std::uint32_t{kTables.sbox[Byte(w, 3)]} << 24);
}

/// InvMixColumns of one column (the decryption tables apply InvSubBytes first, so undo it).
std::uint32_t InverseMixColumn(std::uint32_t w) {
    return kTables.decrypt[0][kTables.sbox[Byte(w, 0)]] ^ kTables.decrypt[1][kTables.sbox[Byte(w, 1)]] ^
           kTables.decrypt[2][kTables.sbox[Byte(w, 2)]] ^ kTables.decrypt[3][kTables.sbox[Byte(w, 3)]];
}

} // namespace

Rijndael256::Rijndael256(KeyView key) {
    ExpandEncryptionKey(key);
    DeriveDecryptionKey();
}

void Rijndael256::ExpandEncryptionKey(KeyView key) {
    constexpr std::size_t keyWords = kKeySize / 4;
    for (std::size_t i = 0; i < keyWords; ++i) encryptKey_[i] = LoadColumn(key.data() + 4 * i);
    std::uint8_t roundConstant = 1;
    for (std::size_t i = keyWords; i < kScheduleWords; ++i) {
        std::uint32_t w = encryptKey_[i - 1];
        if (i % keyWords == 0) {
            w = SubWord(RijndaelTables::RotateLeft(w, 24)) ^ roundConstant;
            roundConstant = RijndaelTables::Multiply(roundConstant, 2);
        } else if (i % keyWords == 4) {
            w = SubWord(w);
        }
        encryptKey_[i] = encryptKey_[i - keyWords] ^ w;
    }
}

void Rijndael256::DeriveDecryptionKey() {
    // The equivalent inverse cipher uses the round keys in reverse order, the inner ones passed
    // through InvMixColumns, so that its rounds have the same shape as the forward ones.
    for (int round = 0; round <= kRounds; ++round) {
        const std::uint32_t* from = encryptKey_.data() + kColumns * (kRounds - round);
        std::uint32_t* to = decryptKey_.data() + kColumns * round;
        const bool inner = round != 0 && round != kRounds;
        for (std::size_t j = 0; j < kColumns; ++j) to[j] = inner ? InverseMixColumn(from[j]) : from[j];
    }
}

void Rijndael256::EncryptBlock(BlockIn in, BlockOut out) const {
    const std::uint32_t* key = encryptKey_.data();
    State s = LoadWhitened(in.data(), key);
    for (int round = 1; round < kRounds; ++round) s = Round<false>(s, key + kColumns * round);
    FinalRound<false>(s, key + kColumns * kRounds, out.data());
}

void Rijndael256::DecryptBlock(BlockIn in, BlockOut out) const {
    const std::uint32_t* key = decryptKey_.data();
    State s = LoadWhitened(in.data(), key);
    for (int round = 1; round < kRounds; ++round) s = Round<true>(s, key + kColumns * round);
    FinalRound<true>(s, key + kColumns * kRounds, out.data());
}

void Rijndael256::DecryptBlocks(BlockIn in0, BlockIn in1, BlockOut out0, BlockOut out1) const {
    const std::uint32_t* key = decryptKey_.data();
    State a = LoadWhitened(in0.data(), key);
    State b = LoadWhitened(in1.data(), key);
    for (int round = 1; round < kRounds; ++round) {
        a = Round<true>(a, key + kColumns * round);
        b = Round<true>(b, key + kColumns * round);
    }
    FinalRound<true>(a, key + kColumns * kRounds, out0.data());
    FinalRound<true>(b, key + kColumns * kRounds, out1.data());
}

} // namespace pv
