#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/crypto/CipherResult.h"

namespace pv {

/// PBKDF2 with HMAC-SHA1 (RFC 8018), through OpenSSL: the string cipher's key from a pass phrase.
class Pbkdf2 {
public:
    /// `length` key bytes from the pass phrase's bytes and the salt; fails only if OpenSSL does
    /// (out of memory) or a size is beyond what it takes.
    static CipherResult<std::vector<std::uint8_t>>
    HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt, int iterations, std::size_t length);
};

} // namespace pv
