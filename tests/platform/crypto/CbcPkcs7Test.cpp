/*
 * Checks CBC with PKCS#7 padding on Rijndael-256 against libmcrypt, which pads nothing itself, so
 * the helpers prepare the blocks it gets. Good input must encrypt to the same bytes and decrypt
 * back to the plaintext. For bad input, libmcrypt encrypts blocks with a chosen wrong ending,
 * which CbcPkcs7::Encrypt would not produce, and TryDecrypt must refuse them with an error result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/crypto/CbcPkcs7.h"
#include "tests/platform/crypto/CryptoTestBytes.h"
#include "tests/platform/crypto/McryptRijndael256.h"

using pv::CbcPkcs7;
using pv::Rijndael256;

namespace {

/// The reference: PKCS#7 applied by hand, then libmcrypt's CBC over the raw blocks.
std::vector<std::uint8_t> McryptCbcPkcs7(std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t, 32> iv,
                                         std::vector<std::uint8_t> plain) {
    // The count runs from 1 to 32 and is never 0: 33 bytes get 31 more, and 32 bytes get a whole
    // extra block, so the last byte always tells how much to strip.
    const std::size_t padding = 32 - plain.size() % 32;
    plain.insert(plain.end(), padding, static_cast<std::uint8_t>(padding));
    McryptRijndael256(McryptRijndael256::Mode::Cbc, key, iv).Encrypt(plain);
    return plain;
}

/// CBC over raw blocks whose padding we choose, to hand the decrypter malformed ones.
std::vector<std::uint8_t> McryptCbcRaw(std::span<const std::uint8_t, 32> key, std::span<const std::uint8_t, 32> iv,
                                       std::vector<std::uint8_t> blocks) {
    // A new cipher object for each call starts the chain at iv again; a reused one would carry on
    // from the previous call's last block. Encrypt throws if blocks is not a multiple of 32 bytes
    // long.
    McryptRijndael256(McryptRijndael256::Mode::Cbc, key, iv).Encrypt(blocks);
    return blocks;
}

} // namespace

TEST(CbcPkcs7, MatchesLibmcryptByteForByteAndDecryptsBackAtEveryLength) {
    CryptoTestBytes random(29);
    // The short lengths sit on and beside the block boundaries, where the padding changes from one
    // byte to a full block.
    for (const std::size_t length : {0, 1, 15, 31, 32, 33, 63, 64, 65, 95, 96, 97, 1000, 4103, 65536}) {
        for (int trial = 0; trial < 4; ++trial) {
            const auto key = random.Block();
            const auto iv = random.Block();
            const std::vector<std::uint8_t> plain = random.Bytes(length);
            const Rijndael256 cipher(key);

            const std::vector<std::uint8_t> ours = CbcPkcs7::Encrypt(cipher, iv, plain);
            ASSERT_EQ(ours, McryptCbcPkcs7(key, iv, plain)) << "length " << length << ", trial " << trial;
            // Length 31 gives 32 bytes and length 32 gives 64, since a full last block is followed
            // by one of padding.
            ASSERT_EQ(ours.size(), (length / 32 + 1) * 32);

            const auto back = CbcPkcs7::TryDecrypt(cipher, iv, ours);
            ASSERT_TRUE(back) << back.Error();
            ASSERT_EQ(back.Value(), plain) << "length " << length;
        }
    }
}

TEST(CbcPkcs7, RejectsCiphertextThatIsNotWholeBlocks) {
    CryptoTestBytes random(30);
    const auto iv = random.Block();
    const Rijndael256 cipher(random.Block());
    // Zero is refused although it is a multiple of 32: even an empty plaintext encrypts to one
    // block.
    for (const std::size_t length : {0, 1, 31, 33, 95}) {
        const auto result = CbcPkcs7::TryDecrypt(cipher, iv, random.Bytes(length));
        ASSERT_FALSE(result) << "length " << length;
        EXPECT_EQ(result.Error(),
                  "the ciphertext is " + std::to_string(length) + " bytes, not a whole number of 32-byte blocks");
    }
}

TEST(CbcPkcs7, RejectsMalformedPadding) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> lastBytes; // the end of the last plain block
    };
    // With 0x20 in all 32 bytes this would be valid padding. The changed byte is the farthest from
    // the end, so the decrypter has to compare the whole run to notice it.
    std::vector<std::uint8_t> fullBlockOneOff(32, 0x20);
    fullBlockOneOff[0] = 0x1f;
    const std::vector<Case> cases = {
        {"a zero count", {0x00}},
        {"a count past the block", {0x21}},
        {"a count of 255", {0xff}},
        {"a count its bytes disagree with", {0x03, 0x02, 0x03}},
        {"a full block of padding with its first byte off", fullBlockOneOff},
    };
    CryptoTestBytes random(31);
    const auto key = random.Block();
    const auto iv = random.Block();
    for (const Case& c : cases) {
        // Two blocks, of which only the tail is overwritten, so the ciphertext passes the length
        // check and the padding alone can cause the failure.
        std::vector<std::uint8_t> blocks = random.Bytes(64);
        std::copy(c.lastBytes.begin(), c.lastBytes.end(),
                  blocks.end() - static_cast<std::ptrdiff_t>(c.lastBytes.size()));
        const auto result = CbcPkcs7::TryDecrypt(Rijndael256(key), iv, McryptCbcRaw(key, iv, blocks));
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.Error(), "the padding does not check out") << c.what;
    }
}
