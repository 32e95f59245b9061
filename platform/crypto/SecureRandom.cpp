/*
 * Fills a buffer of any length from OpenSSL's generator, in pieces because RAND_bytes takes its
 * length as an int, and gives up at the first failure.
 */
#include "platform/crypto/SecureRandom.h"

#include <algorithm>
#include <limits>

#include <openssl/rand.h>

namespace pv {

bool SecureRandom::TryFill(std::span<std::uint8_t> bytes) {
    constexpr std::size_t kChunk = std::numeric_limits<int>::max();
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), kChunk);
        if (RAND_bytes(bytes.data(), static_cast<int>(n)) != 1) return false;
        bytes = bytes.subspan(n);
    }
    return true;
}

} // namespace pv
