#include "platform/ui/RichText.h"

#include <charconv>

namespace pv {

namespace {
constexpr std::string_view kOpen = "<size=";
constexpr std::string_view kClose = "</size>";
} // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, int baseSize) {
    std::vector<TextRun> runs;
    ParseInto(text, baseSize, runs);
    return runs;
}

std::string RichText::PlainText(std::string_view text) {
    std::string plain;
    for (const TextRun& run : Parse(text, 0)) plain += run.text;
    return plain;
}

void RichText::ParseInto(std::string_view text, int size, std::vector<TextRun>& out) {
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        int innerSize = 0;
        std::size_t innerStart = 0;
        if (TryOpenTag(text, i, innerSize, innerStart)) {
            const std::size_t close = FindClosingTag(text, innerStart);
            if (close != std::string_view::npos) {
                Append(out, text.substr(literalStart, i - literalStart), size);
                ParseInto(text.substr(innerStart, close - innerStart), innerSize, out);
                i = close + kClose.size();
                literalStart = i;
                continue;
            }
        }
        ++i;
    }
    Append(out, text.substr(literalStart), size);
}

bool RichText::TryOpenTag(std::string_view text, std::size_t at, int& size, std::size_t& end) {
    if (text.substr(at, kOpen.size()) != kOpen) return false;
    const std::size_t digits = at + kOpen.size();
    const std::size_t gt = text.find('>', digits);
    if (gt == std::string_view::npos || gt == digits) return false;
    const char* first = text.data() + digits;
    const char* last = text.data() + gt;
    const auto [ptr, error] = std::from_chars(first, last, size);
    if (error != std::errc{} || ptr != last || size < 0) return false;
    end = gt + 1;
    return true;
}

std::size_t RichText::FindClosingTag(std::string_view text, std::size_t from) {
    int depth = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        int ignoredSize = 0;
        std::size_t afterOpen = 0;
        if (TryOpenTag(text, i, ignoredSize, afterOpen)) {
            ++depth;
            i = afterOpen - 1;
        } else if (text.substr(i, kClose.size()) == kClose) {
            if (depth == 0) return i;
            --depth;
            i += kClose.size() - 1;
        }
    }
    return std::string_view::npos;
}

void RichText::Append(std::vector<TextRun>& out, std::string_view text, int size) {
    if (text.empty()) return;
    if (!out.empty() && out.back().size == size)
        out.back().text += text;
    else
        out.push_back({std::string(text), size});
}

} // namespace pv
