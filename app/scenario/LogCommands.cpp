#include "app/scenario/LogCommands.h"

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "platform/engine/Engine.h"

namespace pv::app {

namespace {
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

void RunExpectLog(ScenarioContext& context, const ScenarioLine& line) {
    const std::string& text = line.Arg(0).text;
    if (!LogCommands::FindLine(context.GetEngine(), text, context.MarkOf("log")))
        throw ScenarioError::Failed("a log line containing " + Quoted(text), "none");
}

void RunExpectNoLog(ScenarioContext& context, const ScenarioLine& line) {
    const std::string& text = line.Arg(0).text;
    if (const LogLine* found = LogCommands::FindLine(context.GetEngine(), text, context.MarkOf("log")))
        throw ScenarioError::Failed("no log line containing " + Quoted(text), Quoted(found->text));
}
} // namespace

const LogLine* LogCommands::FindLine(Engine& engine, std::string_view text, std::size_t from) {
    const auto lines = engine.GetLog().Lines();
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) return &lines[i];
    return nullptr;
}

void LogCommands::Register(CommandRegistry& commands) {
    commands.Add({.name = "mark", .usage = "mark", .run = [](ScenarioContext& c, const ScenarioLine&) { c.Mark(); }});
    commands.Add({.name = "expect log", .usage = "expect log TEXT", .minArgs = 1, .maxArgs = 1, .run = RunExpectLog});
    commands.Add({.name = "expect no-log", .usage = "expect no-log TEXT", .minArgs = 1, .maxArgs = 1, .run = RunExpectNoLog});
}

} // namespace pv::app
