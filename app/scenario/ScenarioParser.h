#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/ScenarioScript.h"

namespace pv {
class ClassDB;
}

namespace pv::app {

/// Reads a script: one command a line, `#` comments, blank lines ignored. Every line is split,
/// typed and checked by its command's parser (names of classes, fields and operations against the
/// reflection registry) before anything runs. The first bad line throws a malformed ScenarioError
/// "<file>:<line>: <what is wrong>".
class ScenarioParser {
public:
    ScenarioParser(const CommandRegistry& commands, const ClassDB& classes) : commands_(commands), classes_(classes) {}

    ScenarioScript Parse(std::string_view text, const std::string& file) const;
    /// Reads the file first; a file that cannot be read is a malformed error too.
    ScenarioScript ParseFile(const std::string& path) const;

private:
    /// Null for a blank or comment-only line.
    std::optional<ScenarioStep> ParseLine(std::string_view source, const std::string& file, int number) const;
    const CommandEntry& CommandOf(ScenarioLine& line) const;

    const CommandRegistry& commands_;
    const ClassDB& classes_;
};

} // namespace pv::app
