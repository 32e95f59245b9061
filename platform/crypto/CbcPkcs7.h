#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/crypto/CipherResult.h"
#include "platform/crypto/Rijndael256.h"

namespace pv {

/// Cipher block chaining over Rijndael-256 with PKCS#7 padding: 1 to 32 bytes, each holding the
/// count, so even an empty text gives one block and the length is recovered exactly.
class CbcPkcs7 {
public:
    using IvView = std::span<const std::uint8_t, Rijndael256::kBlockSize>;

    /// The padded ciphertext: the plain length rounded up to the next whole block.
    static std::vector<std::uint8_t> Encrypt(const Rijndael256& cipher, IvView iv, std::span<const std::uint8_t> plain);
    /// The plain bytes, or why the ciphertext cannot be one: not a whole number of blocks, or a
    /// padding that does not check out (the usual sign of a wrong key).
    static CipherResult<std::vector<std::uint8_t>> TryDecrypt(const Rijndael256& cipher, IvView iv,
                                                              std::span<const std::uint8_t> ciphertext);

    /// The padding bytes' count for a text of this length.
    static std::size_t PaddingFor(std::size_t plainSize) {
        return Rijndael256::kBlockSize - plainSize % Rijndael256::kBlockSize;
    }
};

} // namespace pv
