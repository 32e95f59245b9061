#include "platform/crypto/Rijndael256.h"

#include <utility>

#include "platform/crypto/detail/RijndaelTables.h"

namespace pv {

namespace {

using detail::RijndaelTables;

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

/// The column a new column j takes row r from: j + shift, or j - shift in the inverse cipher.
template <bool Inverse, std::size_t J, std::size_t Row>
constexpr std::size_t SourceColumn() {
    return Inverse ? (J + 8 - kShift[Row]) % 8 : (J + kShift[Row]) % 8;
}

/// Column j after one full round (SubBytes, ShiftRows, MixColumns, AddRoundKey, or their inverses).
template <bool Inverse, std::size_t J>
[[gnu::always_inline]] inline std::uint32_t RoundColumn(const State& s, const std::uint32_t* roundKey) {
    const auto& t = Inverse ? kTables.decrypt : kTables.encrypt;
    return t[0][Byte(s[J], 0)] ^ t[1][Byte(s[SourceColumn<Inverse, J, 1>()], 1)] ^
           t[2][Byte(s[SourceColumn<Inverse, J, 2>()], 2)] ^ t[3][Byte(s[SourceColumn<Inverse, J, 3>()], 3)] ^
           roundKey[J];
}

/// Column j after the last round, which has no column mixing.
template <bool Inverse, std::size_t J>
[[gnu::always_inline]] inline std::uint32_t FinalColumn(const State& s, const std::uint32_t* roundKey) {
    const auto& box = Inverse ? kTables.inverseSbox : kTables.sbox;
    return (std::uint32_t{box[Byte(s[J], 0)]} | (std::uint32_t{box[Byte(s[SourceColumn<Inverse, J, 1>()], 1)]} << 8) |
            (std::uint32_t{box[Byte(s[SourceColumn<Inverse, J, 2>()], 2)]} << 16) |
            (std::uint32_t{box[Byte(s[SourceColumn<Inverse, J, 3>()], 3)]} << 24)) ^
           roundKey[J];
}

// The eight columns written out, so that every column index is a constant and the state stays in registers.
template <bool Inverse, std::size_t... J>
[[gnu::always_inline]] inline State Round(const State& s, const std::uint32_t* roundKey, std::index_sequence<J...>) {
    return State{RoundColumn<Inverse, J>(s, roundKey)...};
}

template <bool Inverse, std::size_t... J>
[[gnu::always_inline]] inline void FinalRound(const State& s, const std::uint32_t* roundKey, std::uint8_t* out,
                                              std::index_sequence<J...>) {
    const State last{FinalColumn<Inverse, J>(s, roundKey)...};
    (StoreColumn(last[J], out + 4 * J), ...);
}

template <std::size_t... J>
[[gnu::always_inline]] inline State LoadWhitened(const std::uint8_t* in, const std::uint32_t* roundKey,
                                                 std::index_sequence<J...>) {
    return State{(LoadColumn(in + 4 * J) ^ roundKey[J])...};
}

constexpr auto kColumnIndices = std::make_index_sequence<8>{};

/// Whitening, 13 full rounds and the last one: the cipher, or with Inverse the equivalent inverse cipher.
template <bool Inverse>
[[gnu::always_inline]] inline void Transform(const std::uint32_t* key, const std::uint8_t* in, std::uint8_t* out) {
    State s = LoadWhitened(in, key, kColumnIndices);
    for (int round = 1; round < Rijndael256::kRounds; ++round) s = Round<Inverse>(s, key + 8 * round, kColumnIndices);
    FinalRound<Inverse>(s, key + 8 * Rijndael256::kRounds, out, kColumnIndices);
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
    Transform<false>(encryptKey_.data(), in.data(), out.data());
}

void Rijndael256::DecryptBlock(BlockIn in, BlockOut out) const {
    Transform<true>(decryptKey_.data(), in.data(), out.data());
}

} // namespace pv
