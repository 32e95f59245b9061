#pragma once
#include <string>
#include <string_view>

namespace pv {

/// Texts that come from files and scripts (ids, names, keys, found strings) as messages show them:
/// control characters and bytes that are not UTF-8 are escaped, so that a message stays one line,
/// no terminal escape code gets through and a NUL byte cannot cut it short. Other UTF-8 text
/// (accents, other scripts) is shown as it is.
///
/// Escapes: \n, \r, \t; \xNN for the other control bytes (0x00-0x1F, 0x7F) and for bytes that are
/// not UTF-8; \uNNNN for the control characters U+0080-U+009F.
class QuotedText {
public:
    /// Between single quotes; the quote and the backslash are escaped too: 'a\nb', 'it\'s'.
    static std::string Single(std::string_view text);
    /// Between double quotes; the quote and the backslash are escaped too: "say \"hi\"".
    static std::string Double(std::string_view text);
    /// Only the control characters and bytes that are not UTF-8 escaped, for texts a message shows
    /// without quotes and for whole messages. A text escaped once comes out unchanged.
    static std::string Escaped(std::string_view text);

private:
    static std::string Quote(std::string_view text, char quote);
    static void AppendEscaped(std::string& out, std::string_view text, char quote);
    /// The length of the well-formed UTF-8 sequence that starts at `at`, or 0.
    static std::size_t SequenceLength(std::string_view text, std::size_t at);
};

} // namespace pv
