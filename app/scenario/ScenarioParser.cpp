/*
 * Builds a checked ScenarioScript from a file or from text. ParseFile reads the whole file and
 * passes it to Parse, which cuts it at newlines and gives each piece to ParseLine. There the lexer
 * splits it, CommandOf takes the command name off the front, and the argument count and the
 * command's own parse check follow in that order. No command runs here.
 */
#include "app/scenario/ScenarioParser.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioLexer.h"
#include "platform/engine/QuotedText.h"

namespace pv::app {

ScenarioScript ScenarioParser::ParseFile(const std::string& path) const {
    // A folder opens like a file and reads as empty: it would pass as a script without lines.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw ScenarioError::Malformed(path + ": cannot be read (a folder)");
    // Binary mode keeps carriage returns as written; ParseLine drops the one at the end of a line.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScenarioError::Malformed(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

ScenarioScript ScenarioParser::Parse(std::string_view text, const std::string& file) const {
    std::vector<ScenarioStep> steps;
    int number = 0;
    std::size_t start = 0;
    // A text ending in a newline gives one more, empty piece, which yields no step. Blank lines
    // still raise number, so it matches the line in the file.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        if (auto step = ParseLine(text.substr(start, end - start), file, number)) steps.push_back(std::move(*step));
        start = end + 1;
    }
    return ScenarioScript(file, std::move(steps));
}

std::optional<ScenarioStep> ScenarioParser::ParseLine(std::string_view source, const std::string& file,
                                                      int number) const {
    ScenarioLine line;
    line.file = file;
    line.number = number;
    if (!source.empty() && source.back() == '\r') source.remove_suffix(1);
    line.source = std::string(source);
    try {
        line.args = ScenarioLexer::Split(source);
        if (line.args.empty()) return std::nullopt;
        const CommandEntry& command = CommandOf(line);
        // CommandOf has removed the name by now, so the limits count only what follows it: "expect
        // scene Menu" has one argument. Counting first lets parse read its required arguments by
        // index.
        if (line.Count() < command.minArgs || line.Count() > command.maxArgs)
            throw ScenarioError::Malformed("usage: " + command.usage);
        if (command.parse) command.parse(line, classes_);
        // The step keeps a pointer to the registry's entry, which must stay in place as long as
        // the script is used.
        return ScenarioStep{std::move(line), &command};
    } catch (const ScenarioError& e) {
        // Lexer and command errors know only what is wrong; the file and line are added here.
        throw e.At(line.Location());
    }
}

// The command name is the first word, or the first two for a family such as "expect field".
const CommandEntry& ScenarioParser::CommandOf(ScenarioLine& line) const {
    const ScenarioArg first = line.args.front();
    if (first.quoted) throw ScenarioError::Malformed("a line starts with a command, not a quoted text");
    std::size_t words = 1;
    std::string name = first.text;
    if (commands_.IsFamily(first.text)) {
        if (line.args.size() < 2 || line.args[1].quoted)
            throw ScenarioError::Malformed(QuotedText::Single(first.text) + " needs a kind (see docs/scenario.md)");
        name += " " + line.args[1].text;
        words = 2;
    }
    const CommandEntry* command = commands_.Find(name);
    if (!command) throw ScenarioError::Malformed("unknown command " + QuotedText::Single(name));
    line.command = name;
    line.args.erase(line.args.begin(), line.args.begin() + static_cast<std::ptrdiff_t>(words));
    return *command;
}

} // namespace pv::app
