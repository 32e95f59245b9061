#pragma once
#include <string_view>
#include <vector>

#include "app/scenario/ScenarioArg.h"

namespace pv::app {

/// Splits one script line into typed arguments: spaces separate them, double quotes hold spaces and
/// take the escapes \n, \" and \\, and an unquoted `#` starts a comment. Throws a malformed
/// ScenarioError saying what is wrong (unclosed quote, unknown escape, a quote inside a word).
class ScenarioLexer {
public:
    static std::vector<ScenarioArg> Split(std::string_view line);
    /// The type of an unquoted word: bool, int, float or text.
    static Value TypeOf(std::string_view word);

private:
    static ScenarioArg ReadQuoted(std::string_view line, std::size_t& pos);
    static ScenarioArg ReadWord(std::string_view line, std::size_t& pos);
};

} // namespace pv::app
