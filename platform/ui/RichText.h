#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pv {

/// A stretch of a label drawn at one font size.
struct TextRun {
    std::string text;
    int size = 0;
    bool operator==(const TextRun&) const = default;
};

/// The markup labels understand: "<size=N>...</size>" draws the enclosed text at N points; tags
/// nest. A tag that is malformed or never closed, and a stray "</size>", are drawn as written.
class RichText {
public:
    /// The text split into runs of one size each (empty runs dropped, neighbours of one size merged).
    static std::vector<TextRun> Parse(std::string_view text, int baseSize);
    /// The text without its markup.
    static std::string PlainText(std::string_view text);

private:
    static void ParseInto(std::string_view text, int size, std::vector<TextRun>& out);
    static bool TryOpenTag(std::string_view text, std::size_t at, int& size, std::size_t& end);
    static std::size_t FindClosingTag(std::string_view text, std::size_t from);
    static void Append(std::vector<TextRun>& out, std::string_view text, int size);
};

} // namespace pv
