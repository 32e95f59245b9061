/*
 * Turns arbitrary bytes into text that fits on one line of a message. The public functions differ
 * in the quote they hand to AppendEscaped, which walks the text once and either copies or escapes
 * what it finds. SequenceLength decides whether bytes from 0x80 up form a character to keep or a
 * stray byte to escape.
 */
#include "platform/engine/QuotedText.h"

#include <fmt/format.h>

namespace pv {

namespace {
// Plain char may be signed, which would make bytes from 0x80 up negative and break the range tests
// below.
unsigned char ByteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }
} // namespace

std::string QuotedText::Single(std::string_view text) { return Quote(text, '\''); }

std::string QuotedText::Double(std::string_view text) { return Quote(text, '"'); }

std::string QuotedText::Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // With quote 0 a backslash is copied as it is, so the escapes of an earlier pass are not
    // escaped again.
    AppendEscaped(out, text, 0);
    return out;
}

std::string QuotedText::Quote(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    AppendEscaped(out, text, quote);
    out += quote;
    return out;
}

void QuotedText::AppendEscaped(std::string& out, std::string_view text, char quote) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = ByteAt(text, i);
        if (c >= 0x80) {
            const std::size_t length = SequenceLength(text, i);
            if (length == 0)
                out += fmt::format("\\x{:02x}", c);
            else if (c == 0xC2 && ByteAt(text, i + 1) <= 0x9F)
                out += fmt::format("\\u{:04x}", ByteAt(text, i + 1));
            else
                out.append(text.substr(i, length));
            // A bad byte moves on by one only, so the bytes after it get their own test: E2 41
            // gives \xe2A.
            i += length == 0 ? 1 : length;
            continue;
        }
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F)
            out += fmt::format("\\x{:02x}", c);
        else if (quote != 0 && (c == static_cast<unsigned char>(quote) || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else
            out += static_cast<char>(c);
        ++i;
    }
}

std::size_t QuotedText::SequenceLength(std::string_view text, std::size_t at) {
    const unsigned char lead = ByteAt(text, at);
    std::size_t length = 0;
    // The range of the second byte excludes overlong forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else
        return 0;
    // A sequence cut off by the end of the text counts as malformed; this test also keeps the
    // reads below in bounds.
    if (text.size() - at < length) return 0;
    if (ByteAt(text, at + 1) < low || ByteAt(text, at + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (ByteAt(text, at + k) < 0x80 || ByteAt(text, at + k) > 0xBF) return 0;
    return length;
}

} // namespace pv
