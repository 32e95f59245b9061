#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace pv {

/// Checks that bytes are well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing past
/// U+10FFFF, no cut-off sequences. Deciphered text is checked so that a wrong key's bytes never pass as text.
class Utf8 {
public:
    /// The offset of the first byte that does not begin or continue a valid sequence; none if all are valid.
    static std::optional<std::size_t> FirstInvalidByte(std::string_view text);
    static bool IsValid(std::string_view text) { return !FirstInvalidByte(text); }
};

} // namespace pv
