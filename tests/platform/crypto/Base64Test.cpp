/*
 * Runs Base64::Encode and Base64::TryDecode against each other: known pairs are checked in both
 * directions, then byte strings are encoded and decoded back, and last come malformed texts for
 * the decoder alone. A failed decode gives a result that tests false and carries a message, which
 * the last test compares in full, so a change of wording breaks it too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/Base64.h"
#include "tests/platform/crypto/CryptoTestBytes.h"

using pv::Base64;

namespace {
std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }
} // namespace

TEST(Base64, EncodesAndDecodesTheStandardExamples) {
    struct Case {
        std::string_view plain, encoded;
    };
    // The examples of RFC 4648, section 10.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(Base64::Encode(BytesOf(c.plain)), c.encoded);
        const auto decoded = Base64::TryDecode(c.encoded);
        ASSERT_TRUE(decoded) << decoded.Error();
        EXPECT_EQ(decoded.Value(), BytesOf(c.plain));
    }
}

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
    CryptoTestBytes random(41);
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Base64::TryDecode(Base64::Encode(all)).Value(), all);
    for (std::size_t length = 0; length < 100; ++length) {
        const auto bytes = random.Bytes(length);
        const std::string text = Base64::Encode(bytes);
        // Each started group of three bytes becomes four characters, padding included: length 4
        // gives (4 + 2) / 3 * 4 = 8, and length 0 gives 0.
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(Base64::TryDecode(text).Value(), bytes) << "length " << length;
    }
}

TEST(Base64, RejectsAnythingEncodeWouldNotWrite) {
    struct Case {
        std::string_view text, error;
    };
    // The messages fix the order of the checks. A foreign byte is reported before a bad length
    // ("Zm 9v" has 5 characters), and a bad length before a misplaced '=' ("Zm9v="). In "Zh==" the
    // h stands for 33, binary 100001; only its top two bits belong to the one decoded byte, so the
    // low 0001 is stray.
    const Case cases[] = {
        {"Zm9", "not Base64: its length 3 is not a multiple of 4"},
        {"Zm9vY", "not Base64: its length 5 is not a multiple of 4"},
        {"Zm9v\nYmFy", "not Base64: byte 0x0a at offset 4"},
        {"Zm 9v", "not Base64: byte 0x20 at offset 2"},
        {"Zm9v=", "not Base64: its length 5 is not a multiple of 4"},
        {"Zm9v Ymy", "not Base64: byte 0x20 at offset 4"},
        {"Zm9-YmFy", "not Base64: '-' at offset 3"},
        {"Zm9_YmFy", "not Base64: '_' at offset 3"},
        {std::string_view("Zm9\0YmFy", 8), "not Base64: byte 0x00 at offset 3"},
        {"Zm9\xc3YmFy", "not Base64: byte 0xc3 at offset 3"},
        {"Zm=vYmFy", "not Base64: '=' at offset 2"},
        {"====", "not Base64: '=' at offset 0"},
        {"Z===", "not Base64: '=' at offset 1"},
        {"Zg==Zg==", "not Base64: '=' at offset 2"},
        {"Zh==", "not Base64: the last character before the padding has stray bits"},
        {"Zm9=", "not Base64: the last character before the padding has stray bits"},
    };
    for (const Case& c : cases) {
        const auto result = Base64::TryDecode(c.text);
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.Error(), c.error);
    }
}
