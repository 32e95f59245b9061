/*
 * Tests single arguments of a scenario line and throws a malformed ScenarioError that gives the
 * command, the argument, what is allowed and what was found. The checks return nothing, so run
 * functions read the same argument again and rely on the check having passed.
 */
#include "app/scenario/LineCheck.h"

#include <fmt/format.h>

#include "app/scenario/ScenarioError.h"
#include "platform/engine/QuotedText.h"

namespace pv::app {

namespace {
// Stands in for a missing MAX, and is itself within the range that Seconds accepts.
constexpr double kDefaultMaxSeconds = 60;

// Quotes are kept in the message so that a quoted "5" can be told from the number 5 where a number
// was wanted.
std::string Shown(const ScenarioArg& arg) {
    return arg.quoted || arg.IsText() ? QuotedText::Double(arg.text) : arg.text;
}
} // namespace

void LineCheck::Int(const ScenarioLine& line, std::size_t i, std::string_view what, int minimum) {
    const ScenarioArg& arg = line.Arg(i);
    // The type is tested first, so 2.5 is refused even when it is above the minimum.
    if (!arg.IsInt() || arg.Number() < minimum)
        throw ScenarioError::Malformed(fmt::format("{}: {} must be a whole number of at least {}, got {}", line.command,
                                                   what, minimum, Shown(arg)));
}

void LineCheck::Number(const ScenarioLine& line, std::size_t i, std::string_view what, double minimum) {
    const ScenarioArg& arg = line.Arg(i);
    if (!arg.IsNumber() || arg.Number() < minimum)
        throw ScenarioError::Malformed(
            fmt::format("{}: {} must be a number of at least {}, got {}", line.command, what, minimum, Shown(arg)));
}

void LineCheck::Frames(const ScenarioLine& line, std::size_t i, std::string_view what) {
    const ScenarioArg& arg = line.Arg(i);
    // Both ends are allowed: 0 and kMaxFrames pass, -1 does not.
    if (!arg.IsInt() || arg.Number() < 0 || arg.Number() > kMaxFrames)
        throw ScenarioError::Malformed(fmt::format("{}: {} must be a whole number from 0 to {}, got {}", line.command,
                                                   what, kMaxFrames, Shown(arg)));
}

void LineCheck::Seconds(const ScenarioLine& line, std::size_t i, std::string_view what) {
    const ScenarioArg& arg = line.Arg(i);
    // Written so that a NaN fails too.
    if (!arg.IsNumber() || !(arg.Number() >= 0 && arg.Number() <= kMaxSeconds))
        throw ScenarioError::Malformed(fmt::format("{}: {} must be a number of seconds from 0 to {}, got {}",
                                                   line.command, what, kMaxSeconds, Shown(arg)));
}

void LineCheck::Bool(const ScenarioLine& line, std::size_t i, std::string_view what) {
    const ScenarioArg& arg = line.Arg(i);
    if (!arg.IsBool())
        throw ScenarioError::Malformed(
            fmt::format("{}: {} must be true or false, got {}", line.command, what, Shown(arg)));
}

void LineCheck::OneOf(const ScenarioLine& line, std::size_t i, std::string_view what,
                      std::initializer_list<std::string_view> words) {
    const ScenarioArg& arg = line.Arg(i);
    // A word counts only without quotes and in the same case, so neither "down" in quotes nor Down
    // matches down.
    for (std::string_view w : words)
        if (!arg.quoted && arg.text == w) return;
    throw ScenarioError::Malformed(
        fmt::format("{}: {} must be {}, got {}", line.command, what, fmt::join(words, " or "), Shown(arg)));
}

void LineCheck::OptionalMax(const ScenarioLine& line, std::size_t i) {
    if (line.Has(i)) Seconds(line, i, "MAX");
}

// Does not check the range itself; the command's parse step must have called OptionalMax for the
// same position.
double LineCheck::MaxSeconds(const ScenarioLine& line, std::size_t i) {
    return line.Has(i) ? line.Arg(i).Number() : kDefaultMaxSeconds;
}

} // namespace pv::app
