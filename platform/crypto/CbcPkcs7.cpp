/*
 * Encrypts and decrypts byte strings of any length with a cipher that handles only single 32-byte
 * blocks. Encrypt pads a copy of the text and then chains it block by block in place. TryDecrypt
 * checks the length, undoes the chaining into a new buffer, and only then verifies and removes the
 * padding.
 */
#include "platform/crypto/CbcPkcs7.h"

#include <algorithm>
#include <string>
#include <utility>

namespace pv {

namespace {

constexpr std::size_t kBlock = Rijndael256::kBlockSize;

void XorInto(std::span<std::uint8_t, kBlock> target, std::span<const std::uint8_t, kBlock> mask) {
    for (std::size_t i = 0; i < kBlock; ++i) target[i] ^= mask[i];
}

/// The count of padding bytes if the last block ends in a well-formed padding, else 0.
std::size_t CheckedPadding(std::span<const std::uint8_t> plain) {
    // Reading the last byte needs a non-empty text, which TryDecrypt ensures by refusing an empty
    // ciphertext.
    const std::size_t count = plain.back();
    if (count == 0 || count > kBlock) return 0;
    const auto tail = plain.last(count);
    return std::all_of(tail.begin(), tail.end(), [count](std::uint8_t b) { return b == count; }) ? count : 0;
}

} // namespace

std::vector<std::uint8_t> CbcPkcs7::Encrypt(const Rijndael256& cipher, IvView iv, std::span<const std::uint8_t> plain) {
    // Never zero: 5 bytes get 27 more, and 32 bytes get a whole extra block of 32.
    const std::size_t padding = PaddingFor(plain.size());
    std::vector<std::uint8_t> out(plain.size() + padding);
    std::copy(plain.begin(), plain.end(), out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(plain.size()), out.end(), static_cast<std::uint8_t>(padding));

    std::span<const std::uint8_t, kBlock> chain = iv;
    for (std::size_t at = 0; at < out.size(); at += kBlock) {
        const std::span<std::uint8_t, kBlock> block(out.data() + at, kBlock);
        XorInto(block, chain);
        // Input and output may be the same block, since the cipher loads all of it before storing
        // any.
        cipher.EncryptBlock(block, block);
        // A view into the output, not a copy; it stays valid because the vector is not resized in
        // the loop.
        chain = block;
    }
    return out;
}

CipherResult<std::vector<std::uint8_t>> CbcPkcs7::TryDecrypt(const Rijndael256& cipher, IvView iv,
                                                             std::span<const std::uint8_t> ciphertext) {
    using Result = CipherResult<std::vector<std::uint8_t>>;
    if (ciphertext.empty() || ciphertext.size() % kBlock != 0)
        return Result::Fail("the ciphertext is " + std::to_string(ciphertext.size()) +
                            " bytes, not a whole number of 32-byte blocks");

    std::vector<std::uint8_t> plain(ciphertext.size());
    // Each block is decrypted on its own and then unchained, so the processor overlaps the blocks.
    for (std::size_t at = 0; at < ciphertext.size(); at += kBlock) {
        const std::span<const std::uint8_t, kBlock> block(ciphertext.data() + at, kBlock);
        const std::span<std::uint8_t, kBlock> out(plain.data() + at, kBlock);
        cipher.DecryptBlock(block, out);
        // The mask is the previous ciphertext block, not the previous plain one, so the input must
        // stay unchanged while decrypting.
        XorInto(out, at == 0 ? iv : std::span<const std::uint8_t, kBlock>(ciphertext.data() + at - kBlock, kBlock));
    }

    const std::size_t padding = CheckedPadding(plain);
    // Zero can only mean failure, as a valid padding has at least one byte.
    if (padding == 0) return Result::Fail("the padding does not check out");
    plain.resize(plain.size() - padding);
    return Result::Ok(std::move(plain));
}

} // namespace pv
