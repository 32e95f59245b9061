/*
 * Encrypts 200 pseudo-random blocks, each under its own key, and compares them with libmcrypt's
 * output. Decryption is checked by the round trip alone, starting from a ciphertext already known
 * to match.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/crypto/Rijndael256.h"
#include "tests/platform/crypto/CryptoTestBytes.h"
#include "tests/platform/crypto/McryptRijndael256.h"

using pv::Rijndael256;

TEST(Rijndael256, EncryptsABlockAsLibmcryptDoesAndDecryptsItBack) {
    CryptoTestBytes random(17);
    for (int trial = 0; trial < 200; ++trial) {
        const auto key = random.Block();
        const auto plain = random.Block();
        const Rijndael256 ours(key);

        std::array<std::uint8_t, 32> encrypted{};
        ours.EncryptBlock(plain, encrypted);
        // libmcrypt encrypts in place, so it works on a copy and plain stays intact for the last
        // check. ECB does not use the IV.
        auto expected = plain;
        McryptRijndael256(McryptRijndael256::Mode::Ecb, key, std::array<std::uint8_t, 32>{}).Encrypt(expected);
        ASSERT_EQ(encrypted, expected) << "trial " << trial;

        std::array<std::uint8_t, 32> decrypted{};
        ours.DecryptBlock(encrypted, decrypted);
        ASSERT_EQ(decrypted, plain) << "trial " << trial;
    }
}
