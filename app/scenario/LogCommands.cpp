/*
 * Registers mark and the commands that wait for or test lines in the engine's log. The three text
 * commands share FindLine and start at the position the context holds under "log", so earlier
 * lines do not count. until-log repeats the search while frames run; the two expect commands
 * search once and do not wait.
 */
#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"

namespace pv::app {

namespace {
std::string Quoted(std::string_view text) { return QuotedText::Double(text); }

// The first log line at or after `from` that contains the text, or null.
const LogLine* FindLine(Engine& engine, std::string_view text, std::size_t from) {
    // A plain, case-sensitive substring search, not a pattern; the earliest match wins.
    for (const LogLine& line : engine.GetLog().LinesSince(from))
        if (line.text.find(text) != std::string::npos) return &line;
    return nullptr;
}

void RunUntilLog(ScenarioContext& context, const ScenarioLine& line) {
    Engine& engine = context.GetEngine();
    const double max = LineCheck::MaxSeconds(line, 1);
    // Read once before the wait, so each test covers the same start and also finds lines logged
    // between that position and this command.
    const std::size_t from = context.MarkOf("log");
    // The lambda holds references to locals and to the line, which last as long as the RunUntil
    // call.
    if (!context.RunUntil([&] { return FindLine(engine, line.Arg(0).text, from) != nullptr; }, max))
        throw ScenarioError::Failed(fmt::format("a log line containing {} within {} s", Quoted(line.Arg(0).text), max),
                                    "none");
}

void RunExpectLog(ScenarioContext& context, const ScenarioLine& line) {
    const std::string& text = line.Arg(0).text;
    if (!FindLine(context.GetEngine(), text, context.MarkOf("log")))
        throw ScenarioError::Failed("a log line containing " + Quoted(text), "none");
}

void RunExpectNoLog(ScenarioContext& context, const ScenarioLine& line) {
    const std::string& text = line.Arg(0).text;
    // The pointer is kept here, unlike in RunExpectLog, so that the failure can show the whole
    // offending line.
    if (const LogLine* found = FindLine(context.GetEngine(), text, context.MarkOf("log")))
        throw ScenarioError::Failed("no log line containing " + Quoted(text), Quoted(found->text));
}
} // namespace

void ScenarioCommands::RegisterLog(CommandRegistry& commands) {
    commands.Add({.name = "mark", .usage = "mark", .run = [](ScenarioContext& c, const ScenarioLine&) { c.Mark(); }});
    // Only MAX needs a check at parse time, since any TEXT can be searched for; the expect
    // commands below take no MAX and have no parse step.
    commands.Add({.name = "until-log",
                  .usage = "until-log TEXT [MAX]",
                  .minArgs = 1,
                  .maxArgs = 2,
                  .advancesTime = true,
                  .parse = [](const ScenarioLine& l, const ClassDB&) { LineCheck::OptionalMax(l, 1); },
                  .run = RunUntilLog});
    commands.Add({.name = "expect log", .usage = "expect log TEXT", .minArgs = 1, .maxArgs = 1, .run = RunExpectLog});
    commands.Add(
        {.name = "expect no-log", .usage = "expect no-log TEXT", .minArgs = 1, .maxArgs = 1, .run = RunExpectNoLog});
}

} // namespace pv::app
