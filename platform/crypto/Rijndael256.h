#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pv {

/// Rijndael with a 256-bit key and a 256-bit block (8 columns, 14 rounds), the block cipher of the
/// string cipher. AES fixes the block at 128 bits, so no library we use has it. Table driven: each
/// round is four table lookups per column; decryption runs the equivalent inverse cipher on its own
/// key schedule. The schedule is made once per key; blocks are then encrypted without allocating.
class Rijndael256 {
public:
    static constexpr std::size_t kBlockSize = 32;
    static constexpr std::size_t kKeySize = 32;
    static constexpr int kRounds = 14;

    using KeyView = std::span<const std::uint8_t, kKeySize>;
    using BlockIn = std::span<const std::uint8_t, kBlockSize>;
    using BlockOut = std::span<std::uint8_t, kBlockSize>;

    explicit Rijndael256(KeyView key);

    /// One block; `in` and `out` may be the same bytes.
    void EncryptBlock(BlockIn in, BlockOut out) const;
    void DecryptBlock(BlockIn in, BlockOut out) const;

private:
    static constexpr std::size_t kColumns = kBlockSize / 4;
    static constexpr std::size_t kScheduleWords = kColumns * (kRounds + 1);

    void ExpandEncryptionKey(KeyView key);
    void DeriveDecryptionKey();

    std::array<std::uint32_t, kScheduleWords> encryptKey_{};
    std::array<std::uint32_t, kScheduleWords> decryptKey_{};
};

} // namespace pv
