/*
 * Checks StringCipher against envelopes stored in a JSON file, against itself and against damaged
 * input. An envelope is Base64 over a 32-byte salt, a 32-byte IV and ciphertext in 32-byte blocks,
 * and the tests cut it at those offsets. The stored vectors pin both directions: deciphering gives
 * the stored text, and enciphering with the salt and IV taken from an envelope gives that envelope
 * again. A helper builds from the primitives what Encrypt refuses to produce. Error texts are
 * compared literally, so rewording a message means changing the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/StringCipher.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/CbcPkcs7.h"
#include "platform/crypto/Pbkdf2.h"
#include "tests/platform/crypto/CryptoTestBytes.h"

namespace {

/// Envelopes made by another implementation of the cipher, with their plain texts.
struct Vectors {
    std::string passPhrase;
    std::vector<std::pair<std::string, std::string>> cases; // plain, envelope
};

// A missing or malformed file makes the parser throw, and so does a missing key through at(), so a
// broken data file fails the test instead of yielding no cases.
Vectors LoadVectors() {
    std::ifstream file(PVGAME_TEST_DIR "/ads/data/string-cipher.json");
    const nlohmann::json json = nlohmann::json::parse(file);
    Vectors v{json.at("pass_phrase").get<std::string>(), {}};
    for (const auto& c : json.at("cases")) v.cases.emplace_back(c.at("plain"), c.at("envelope"));
    return v;
}

std::vector<std::uint8_t> Decoded(const std::string& envelope) { return pv::Base64::TryDecode(envelope).Value(); }

/// An envelope of arbitrary bytes under a pass phrase, put together from the primitives, so that the
/// deciphering side can be handed well-enciphered bytes that are not text.
std::string EnvelopeOfBytes(std::span<const std::uint8_t> plain, std::string_view pass, CryptoTestBytes& random) {
    const auto salt = random.Block();
    const auto iv = random.Block();
    // The iteration count and key length must match what StringCipher derives; otherwise Decrypt
    // would stumble over the padding before it reached the UTF-8 check.
    const auto key = pv::Pbkdf2::HmacSha1(pass, salt, 1000, 32).Value();
    const auto ciphertext =
        pv::CbcPkcs7::Encrypt(pv::Rijndael256(std::span<const std::uint8_t, 32>(key.data(), 32)), iv, plain);
    std::vector<std::uint8_t> bytes(salt.begin(), salt.end());
    bytes.insert(bytes.end(), iv.begin(), iv.end());
    bytes.insert(bytes.end(), ciphertext.begin(), ciphertext.end());
    return pv::Base64::Encode(bytes);
}

} // namespace

TEST(StringCipher, DeciphersTheEnvelopesOfAnotherImplementation) {
    const Vectors vectors = LoadVectors();
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(vectors.cases.empty());
    for (const auto& [plain, envelope] : vectors.cases) {
        const auto text = StringCipher::Decrypt(envelope, vectors.passPhrase);
        ASSERT_TRUE(text) << text.Error();
        EXPECT_EQ(text.Value(), plain);
    }
}

TEST(StringCipher, WritesTheSameEnvelopeAsAnotherImplementationForTheSameSaltAndIv) {
    const Vectors vectors = LoadVectors();
    for (const auto& [plain, envelope] : vectors.cases) {
        const std::vector<std::uint8_t> bytes = Decoded(envelope);
        const std::span<const std::uint8_t> all(bytes);
        // The salt is bytes 0 to 31 and the IV bytes 32 to 63 of the stored envelope. The
        // fixed-size spans require at least 64 decoded bytes.
        const auto ours =
            StringCipher::EncryptWith(plain, vectors.passPhrase, all.first<32>(), all.subspan(32).first<32>());
        ASSERT_TRUE(ours) << ours.Error();
        EXPECT_EQ(ours.Value(), envelope);
    }
}

TEST(StringCipher, RoundTripsTextWithAFreshSaltAndIvEachTime) {
    const std::string pass = "a pass phrase \xe2\x9c\x93";
    // The lengths cover the padding edges: nothing, a partial block, exactly one block, and many
    // blocks. The others hold mixed line ends and multi-byte characters, which must come back byte
    // for byte.
    for (const std::string& text :
         {std::string(), std::string("x"), std::string(32, 'y'), std::string("line\r\nline\n"),
          std::string("\xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x98\x80"), std::string(70000, 'z')}) {
        const auto first = StringCipher::Encrypt(text, pass);
        const auto second = StringCipher::Encrypt(text, pass);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first.Value(), second.Value());
        const auto firstBytes = Decoded(first.Value());
        const auto secondBytes = Decoded(second.Value());
        EXPECT_FALSE(std::equal(firstBytes.begin(), firstBytes.begin() + 32, secondBytes.begin()))
            << "the salt repeats";
        EXPECT_FALSE(std::equal(firstBytes.begin() + 32, firstBytes.begin() + 64, secondBytes.begin() + 32))
            << "the IV repeats";
        // Padding adds 1 to 32 bytes, so a full block of text gains a whole extra block: 0 bytes
        // of text give 64 + 32 = 96, and 32 bytes give 64 + 64 = 128.
        EXPECT_EQ(firstBytes.size(), 64 + (text.size() / 32 + 1) * 32);
        EXPECT_EQ(StringCipher::Decrypt(first.Value(), pass).Value(), text);
        EXPECT_EQ(StringCipher::Decrypt(second.Value(), pass).Value(), text);
    }
}

TEST(StringCipher, IgnoresTheLineEndOfATextFile) {
    const Vectors vectors = LoadVectors();
    const auto& [plain, envelope] = vectors.cases.front();
    for (const std::string& around : {envelope + "\n", envelope + "\r\n", "  " + envelope + "\t\n"})
        EXPECT_EQ(StringCipher::Decrypt(around, vectors.passPhrase).Value(), plain);
}

TEST(StringCipher, AWrongPassPhraseIsAnErrorForEveryEnvelope) {
    const Vectors vectors = LoadVectors();
    CryptoTestBytes random(53);
    for (int trial = 0; trial < 100; ++trial) {
        // The lengths run from 1 to 20 bytes, five times over in 100 trials.
        const std::vector<std::uint8_t> raw = random.Bytes(1 + trial % 20);
        const std::string wrong = pv::Base64::Encode(raw);
        for (const auto& [plain, envelope] : vectors.cases) {
            const auto text = StringCipher::Decrypt(envelope, wrong);
            ASSERT_FALSE(text) << "deciphered with a wrong pass phrase to: " << text.Value();
            // Only the start and end are compared, because a wrong key can fail at the padding or,
            // if the padding happens to fit, at the UTF-8 check. Both messages share this ending.
            EXPECT_TRUE(text.Error().starts_with("cannot decipher: ")) << text.Error();
            EXPECT_TRUE(text.Error().ends_with("(wrong pass phrase or damaged envelope)")) << text.Error();
        }
    }
    // One character off, and the empty pass phrase.
    std::string nearly = vectors.passPhrase;
    // Flipping the lowest bit changes the last character but keeps the length.
    nearly.back() ^= 1;
    for (const std::string& wrong : {nearly, std::string()})
        for (const auto& [plain, envelope] : vectors.cases) EXPECT_FALSE(StringCipher::Decrypt(envelope, wrong));
}

TEST(StringCipher, ReportsDamagedEnvelopesWithAClearMessage) {
    const Vectors vectors = LoadVectors();
    const std::string& pass = vectors.passPhrase;
    const std::string& good = vectors.cases[1].second; // 32 bytes of text: two blocks
    const std::vector<std::uint8_t> bytes = Decoded(good);
    const auto reencoded = [](std::vector<std::uint8_t> b) { return pv::Base64::Encode(b); };
    // 32 salt + 32 IV + 64 ciphertext. The cases below depend on this size, such as index 127 for
    // the last byte.
    ASSERT_EQ(bytes.size(), 128u);
    std::vector<std::uint8_t> lastByteFlipped = bytes;
    lastByteFlipped[127] ^= 0x01;
    std::vector<std::uint8_t> saltFlipped = bytes;
    saltFlipped[0] ^= 0x80;

    struct Case {
        std::string what, envelope, error;
    };
    const std::string padding =
        "cannot decipher: the padding does not check out (wrong pass phrase or damaged envelope)";
    // The 128 bytes make 172 Base64 characters, so losing one leaves 171. The inner line break
    // makes 173, yet the bad character is what gets reported, not the length. Cutting one byte
    // leaves 127 - 64 = 63 bytes of ciphertext. Dropping the last block removes the padding, so
    // the end of the text is read in its place.
    const Case cases[] = {
        {"empty", "",
         "cannot decipher: the envelope is 0 bytes, too short for a 32-byte salt, a 32-byte IV and one 32-byte block"},
        {"plain text", "<?xml version=\"1.0\"?>", "cannot decipher: not Base64: '<' at offset 0"},
        {"a line break inside", good.substr(0, 40) + "\n" + good.substr(40),
         "cannot decipher: not Base64: byte 0x0a at offset 40"},
        {"a character lost", good.substr(1),
         "cannot decipher: not Base64: its length " + std::to_string(good.size() - 1) + " is not a multiple of 4"},
        {"URL-safe alphabet", std::string("-_") + good.substr(2), "cannot decipher: not Base64: '-' at offset 0"},
        {"salt and IV only", reencoded({bytes.begin(), bytes.begin() + 64}),
         "cannot decipher: the envelope is 64 bytes, too short for a 32-byte salt, a 32-byte IV and one 32-byte block"},
        {"a block cut short", reencoded({bytes.begin(), bytes.end() - 1}),
         "cannot decipher: the envelope is damaged: its ciphertext is 63 bytes, not a whole number of 32-byte blocks"},
        {"last block dropped", reencoded({bytes.begin(), bytes.end() - 32}), padding},
        {"last byte flipped", reencoded(lastByteFlipped), padding},
        {"salt damaged", reencoded(saltFlipped), padding},
    };
    for (const Case& c : cases) {
        const auto text = StringCipher::Decrypt(c.envelope, pass);
        ASSERT_FALSE(text) << c.what;
        EXPECT_EQ(text.Error(), c.error) << c.what;
    }
}

TEST(StringCipher, EncipheredBytesThatAreNotUtf8AreAnError) {
    CryptoTestBytes random(61);
    // 0xe9 opens a three-byte sequence in UTF-8, and nothing follows it, hence the bad byte at
    // offset 3.
    const std::vector<std::uint8_t> latin1 = {'c', 'a', 'f', 0xe9}; // "café" in Latin-1
    const auto text = StringCipher::Decrypt(EnvelopeOfBytes(latin1, "pass", random), "pass");
    ASSERT_FALSE(text);
    EXPECT_EQ(text.Error(), "cannot decipher: the deciphered bytes are not UTF-8 text (bad byte at offset 3) "
                            "(wrong pass phrase or damaged envelope)");

    const auto refused = StringCipher::Encrypt("caf\xe9", "pass");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error(), "cannot encipher: the text is not UTF-8 (bad byte at offset 3)");
}
