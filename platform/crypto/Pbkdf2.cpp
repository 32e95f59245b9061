/*
 * Derives key bytes from a pass phrase by handing the work to OpenSSL, after checking that the
 * arguments fit its interface.
 */
#include "platform/crypto/Pbkdf2.h"

#include <limits>
#include <utility>

#include <openssl/evp.h>

namespace pv {

CipherResult<std::vector<std::uint8_t>>
Pbkdf2::HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt, int iterations, std::size_t length) {
    using Result = CipherResult<std::vector<std::uint8_t>>;
    constexpr std::size_t kMaxInt = std::numeric_limits<int>::max();
    // OpenSSL takes the sizes as int, so a larger one would change its value in the casts below;
    // checking first also avoids allocating an oversized key.
    if (passPhrase.size() > kMaxInt || salt.size() > kMaxInt || length > kMaxInt || iterations < 1)
        return Result::Fail("PBKDF2: a size or the iteration count is out of range");
    std::vector<std::uint8_t> key(length);
    const int ok =
        PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                               static_cast<int>(salt.size()), iterations, static_cast<int>(length), key.data());
    if (ok != 1) return Result::Fail("PBKDF2: OpenSSL could not derive the key");
    return Result::Ok(std::move(key));
}

} // namespace pv
