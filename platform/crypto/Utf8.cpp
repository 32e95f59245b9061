#include "platform/crypto/Utf8.h"

#include <cstdint>

namespace pv {

namespace {

/// The length of the valid sequence starting at `at`, or 0 if none starts there.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return 1;
    // The range the second byte must fall in narrows for the leads that could start an overlong
    // form (E0, F0), a surrogate (ED) or a code point past U+10FFFF (F4).
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
    return length;
}

} // namespace

std::optional<std::size_t> Utf8::FirstInvalidByte(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // Runs of ASCII, the common case of the game's documents, eight bytes at a time.
        while (at + 8 <= text.size()) {
            std::uint64_t word = 0;
            for (std::size_t i = 0; i < 8; ++i)
                word |= std::uint64_t{static_cast<std::uint8_t>(text[at + i])} << (8 * i);
            if (word & 0x8080808080808080ull) break;
            at += 8;
        }
        if (at >= text.size()) break;
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) return at;
        at += length;
    }
    return std::nullopt;
}

} // namespace pv
