/*
 * Turns one line of script text into a list of arguments, each with its text and a typed value.
 * Split walks the line with a single position that it hands by reference to ReadQuoted or
 * ReadWord, and the reader leaves it just past what it took. Unquoted words go through TypeOf,
 * which tries bool, then int, then float and falls back to text; quoted arguments skip that step.
 * No state outlives a call, and the errors thrown here do not yet name a file or line.
 */
#include "app/scenario/ScenarioLexer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "app/scenario/ScenarioError.h"

namespace pv::app {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsIntegerLiteral(std::string_view w) {
    std::size_t i = (!w.empty() && (w[0] == '-' || w[0] == '+')) ? 1 : 0;
    // An empty word or a lone sign has no digits; the loop below would accept both.
    if (i == w.size()) return false;
    for (; i < w.size(); ++i)
        if (!IsDigit(w[i])) return false;
    return true;
}

// Digits with a point somewhere or an exponent: "1.5", ".5", "2.", "-0.25", "1e-3".
bool IsFloatLiteral(std::string_view w) {
    std::size_t i = (!w.empty() && (w[0] == '-' || w[0] == '+')) ? 1 : 0;
    bool digits = false, point = false, exponent = false;
    for (; i < w.size(); ++i) {
        const char c = w[i];
        if (IsDigit(c))
            digits = true;
        else if (c == '.' && !point && !exponent)
            point = true;
        else if ((c == 'e' || c == 'E') && digits && !exponent) {
            exponent = true;
            // A sign may follow the e directly. Skipping it lets "1e-3" pass, while "1e" and "1e-"
            // run out before a digit and fail on the next line.
            if (i + 1 < w.size() && (w[i + 1] == '-' || w[i + 1] == '+')) ++i;
            if (i + 1 == w.size()) return false;
        } else
            return false;
    }
    // Plain digits such as "12" are not a float here, and "." has a point but no digit.
    return digits && (point || exponent);
}
} // namespace

Value ScenarioLexer::TypeOf(std::string_view word) {
    if (word == "true") return true;
    if (word == "false") return false;
    if (IsIntegerLiteral(word)) {
        int value = 0;
        // from_chars takes a minus but no plus, so a leading plus is stepped over.
        const char* begin = word.data() + (word[0] == '+' ? 1 : 0);
        const auto [ptr, ec] = std::from_chars(begin, word.data() + word.size(), value);
        if (ec == std::errc{} && ptr == word.data() + word.size()) return value;
        // With a 32-bit int, 2147483648 ends here instead of falling through to float.
        throw ScenarioError::Malformed(fmt::format("number out of range: {} (whole numbers reach from {} to {})", word,
                                                   std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (IsFloatLiteral(word)) {
        const std::string text(word);
        // strtod reports a range error through errno and does not clear it on success, so an old
        // value must be reset first.
        errno = 0;
        const double d = std::strtod(text.c_str(), nullptr);
        // After ERANGE a tiny result means underflow, as with 1e-400, and a huge one overflow, as
        // with 1e999. 1e39 fits a double but still fails the float limit below.
        if (errno == ERANGE && std::abs(d) < 1)
            throw ScenarioError::Malformed("number out of range: " + text +
                                           " (closer to 0 than a number can be; write 0)");
        if (errno == ERANGE || std::abs(d) > std::numeric_limits<float>::max())
            throw ScenarioError::Malformed(fmt::format("number out of range: {} (numbers reach from -{:g} to {:g})",
                                                       text, std::numeric_limits<float>::max(),
                                                       std::numeric_limits<float>::max()));
        return static_cast<float>(d);
    }
    return std::string(word);
}

std::vector<ScenarioArg> ScenarioLexer::Split(std::string_view line) {
    std::vector<ScenarioArg> args;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && IsSpace(line[pos])) ++pos;
        if (pos == line.size() || line[pos] == '#') break;
        // Either reader takes at least one character, so the loop moves on.
        args.push_back(line[pos] == '"' ? ReadQuoted(line, pos) : ReadWord(line, pos));
    }
    return args;
}

ScenarioArg ScenarioLexer::ReadQuoted(std::string_view line, std::size_t& pos) {
    ScenarioArg arg;
    arg.quoted = true;
    ++pos; // opening quote
    while (true) {
        if (pos == line.size()) throw ScenarioError::Malformed("missing closing quote");
        const char c = line[pos++];
        if (c == '"') break;
        if (c != '\\') {
            arg.text += c;
            continue;
        }
        if (pos == line.size()) throw ScenarioError::Malformed("missing closing quote");
        const char e = line[pos++];
        if (e == 'n')
            arg.text += '\n';
        else if (e == '"' || e == '\\')
            arg.text += e;
        else
            throw ScenarioError::Malformed(std::string("unknown escape \\") + e + " (use \\n, \\\" or \\\\)");
    }
    if (pos < line.size() && !IsSpace(line[pos]) && line[pos] != '#')
        throw ScenarioError::Malformed("a space must follow a closing quote");
    // Bypasses TypeOf, so "5" or "true" in quotes stays text.
    arg.value = arg.text;
    return arg;
}

ScenarioArg ScenarioLexer::ReadWord(std::string_view line, std::size_t& pos) {
    const std::size_t start = pos;
    // A # ends the word even without a space before it: ab#c gives ab and a comment.
    while (pos < line.size() && !IsSpace(line[pos]) && line[pos] != '#') {
        if (line[pos] == '"') throw ScenarioError::Malformed("a quote inside a word (quote the whole argument)");
        ++pos;
    }
    ScenarioArg arg;
    arg.text = std::string(line.substr(start, pos - start));
    arg.value = TypeOf(arg.text);
    return arg;
}

} // namespace pv::app
