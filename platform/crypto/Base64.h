#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/CipherResult.h"

namespace pv {

/// Base64 with the standard alphabet and "=" padding. The decoder is strict: the text must be
/// exactly what Encode would write for some bytes (no whitespace, no missing or extra padding, no
/// stray bits in the last character), so a damaged text is reported instead of read as other bytes.
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    static CipherResult<std::vector<std::uint8_t>> TryDecode(std::string_view text);
};

} // namespace pv
