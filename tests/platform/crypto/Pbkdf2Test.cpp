/*
 * Derives keys with pv::Pbkdf2::HmacSha1 from known pass phrases and salts, and compares them as
 * lowercase hex text, which keeps the expected values and any failure message readable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/Pbkdf2.h"

namespace {
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    // The high half comes first and a leading zero is kept: 0x0c becomes "0c".
    for (const std::uint8_t b : bytes) out += {kDigits[b >> 4], kDigits[b & 15]};
    return out;
}
} // namespace

TEST(Pbkdf2, DerivesTheKeysOfTheStandardVectors) {
    struct Case {
        std::string_view pass, salt;
        int iterations;
        // Key bytes to derive. HMAC-SHA1 yields 20 at a time, so 25 takes a second block cut to 5
        // bytes, while 16 cuts the first one short.
        std::size_t length;
        std::string_view key;
    };
    // RFC 6070; the last case has a NUL in pass phrase and salt.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string_view("pass\0word", 9), std::string_view("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        const auto salt = std::vector<std::uint8_t>(c.salt.begin(), c.salt.end());
        const auto key = pv::Pbkdf2::HmacSha1(c.pass, salt, c.iterations, c.length);
        ASSERT_TRUE(key) << key.Error();
        EXPECT_EQ(Hex(key.Value()), c.key) << c.iterations << " iterations";
    }
}
