/*
 * Converts between bytes and Base64 text, working in groups of three bytes and four characters.
 * Encoding looks characters up in the alphabet, and decoding uses a reverse table built from that
 * same alphabet, so the two cannot disagree. Decoding checks the length first, then the whole
 * groups, then the padded group, and stops at the first problem with a message naming it.
 */
#include "platform/crypto/Base64.h"

#include <array>
#include <cstdio>
#include <utility>

namespace pv {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotInAlphabet = 0xff;

constexpr std::array<std::uint8_t, 256> BuildValues() {
    std::array<std::uint8_t, 256> values{};
    // Zero is the value of 'A', so unused entries need a marker outside 0 to 63.
    values.fill(kNotInAlphabet);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return values;
}

constexpr std::array<std::uint8_t, 256> kValues = BuildValues();

std::string Describe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // A space or a control, DEL or non-ASCII byte would be unreadable in a message, so it is shown
    // in hex, a space as "byte 0x20".
    if (byte >= 0x21 && byte < 0x7f) return std::string("'") + c + "'";
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "0x%02x", byte);
    return std::string("byte ") + hex.data();
}

std::string Foreign(std::string_view text, std::size_t at) {
    return "not Base64: " + Describe(text[at]) + " at offset " + std::to_string(at);
}

} // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Four characters for every started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero, which leaves the unused low bits clear as TryDecode
        // demands. The single byte 0x4d gives the group 0x4d0000, so the values 19 and 16, and the
        // text "TQ==".
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 63];
        out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

CipherResult<std::vector<std::uint8_t>> Base64::TryDecode(std::string_view text) {
    using Result = CipherResult<std::vector<std::uint8_t>>;
    if (text.size() % 4 != 0) {
        // A foreign character says more about what the text is than its length does.
        for (std::size_t i = 0; i < text.size(); ++i)
            if (kValues[static_cast<unsigned char>(text[i])] == kNotInAlphabet && text[i] != '=')
                return Result::Fail(Foreign(text, i));
        return Result::Fail("not Base64: its length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    std::size_t padding = 0;
    // A non-empty text has at least four characters here, so looking at the second to last is in
    // range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const auto value = [&](std::size_t at) -> std::uint32_t { return kValues[static_cast<unsigned char>(text[at])]; };

    std::vector<std::uint8_t> out(text.size() / 4 * 3 - padding);
    std::uint8_t* to = out.data();
    const std::size_t wholeGroupsEnd = padding > 0 ? text.size() - 4 : text.size();
    for (std::size_t at = 0; at < wholeGroupsEnd; at += 4) {
        const std::uint32_t a = value(at), b = value(at + 1), c = value(at + 2), d = value(at + 3);
        // Valid values fit in six bits while the marker 0xff also sets the two above, so one test
        // covers all four characters. It catches a misplaced '=' as well, since that is not in the
        // alphabet.
        if (((a | b | c | d) & ~0x3fu) != 0) { // some character is not in the alphabet
            // Needs no end condition, because the test above proved that one of these four
            // characters is foreign.
            for (std::size_t i = at;; ++i)
                if (value(i) == kNotInAlphabet) return Result::Fail(Foreign(text, i));
        }
        const std::uint32_t group = (a << 18) | (b << 12) | (c << 6) | d;
        to[0] = static_cast<std::uint8_t>(group >> 16);
        to[1] = static_cast<std::uint8_t>(group >> 8);
        to[2] = static_cast<std::uint8_t>(group);
        to += 3;
    }
    if (padding > 0) {
        // The last group holds 1 or 2 bytes in 2 or 3 characters; the bits past them must be zero.
        std::uint32_t group = 0;
        for (std::size_t i = text.size() - 4; i < text.size() - padding; ++i) {
            if (value(i) == kNotInAlphabet) return Result::Fail(Foreign(text, i));
            group = (group << 6) | value(i);
        }
        // Two characters carry 12 bits for one byte, leaving 4 over; three carry 18 for two bytes,
        // leaving 2. "TQ==" gives 0x4d0 and passes as 0x4d, while "TR==" gives 0x4d1 and is
        // refused.
        const std::uint32_t unusedMask = padding == 2 ? 0x0f : 0x03;
        if ((group & unusedMask) != 0)
            return Result::Fail("not Base64: the last character before the padding has stray bits");
        if (padding == 2) {
            to[0] = static_cast<std::uint8_t>(group >> 4);
        } else {
            to[0] = static_cast<std::uint8_t>(group >> 10);
            to[1] = static_cast<std::uint8_t>(group >> 2);
        }
    }
    return Result::Ok(std::move(out));
}

} // namespace pv
