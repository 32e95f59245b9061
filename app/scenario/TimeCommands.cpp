#include "app/scenario/TimeCommands.h"

#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/FieldCommands.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/LogCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/SceneCommands.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace pv::app {

namespace {
constexpr double kDefaultMaxSeconds = 60;

double MaxSeconds(const ScenarioLine& line, std::size_t i) { return line.Has(i) ? line.Arg(i).Number() : kDefaultMaxSeconds; }

std::string Within(double seconds) { return fmt::format("within {} s", seconds); }

void RunFramesLine(ScenarioContext& context, const ScenarioLine& line) {
    context.RunFrames(std::get<int>(line.Arg(0).value));
}

void RunWaitLine(ScenarioContext& context, const ScenarioLine& line) {
    context.RunFrames(context.FramesFor(line.Arg(0).Number()));
}

void RunUntilScene(ScenarioContext& context, const ScenarioLine& line) {
    Engine& engine = context.GetEngine();
    const double max = MaxSeconds(line, 1);
    // A scene outside the build list can never become active: no need to wait for it.
    if (engine.Scenes().IndexOf(line.Arg(0).text) < 0)
        throw ScenarioError::Failed("a scene " + line.Arg(0).text + " in the build list", "none");
    if (!context.RunUntil([&] { return SceneCommands::IsActiveScene(engine, line.Arg(0)); }, max))
        throw ScenarioError::Failed(fmt::format("scene {} {}", line.Arg(0).text, Within(max)),
                                    SceneCommands::DescribeActiveScene(engine));
}

void RunUntilLog(ScenarioContext& context, const ScenarioLine& line) {
    Engine& engine = context.GetEngine();
    const double max = MaxSeconds(line, 1);
    const std::size_t from = context.MarkOf("log");
    if (!context.RunUntil([&] { return LogCommands::FindLine(engine, line.Arg(0).text, from) != nullptr; }, max))
        throw ScenarioError::Failed(fmt::format("a log line containing \"{}\" {}", line.Arg(0).text, Within(max)), "none");
}

void RunUntilField(ScenarioContext& context, const ScenarioLine& line) {
    const double max = MaxSeconds(line, 3);
    std::string found;
    if (!context.RunUntil([&] { return FieldCommands::FieldMatches(context, line, found); }, max))
        throw ScenarioError::Failed(
            fmt::format("{} {} {} {}", line.Arg(0).text, line.Arg(1).text, line.Arg(2).text, Within(max)), found);
}

void RunQuit(ScenarioContext& context, const ScenarioLine&) {
    if (context.GameHasQuit()) return;
    // As a quit control does it: through the application where there is one.
    if (pv::Application* application = context.GetEngine().Service<pv::Application>()) application->Quit();
    else context.GetEngine().Quit();
    context.RunFrames(1);
}
} // namespace

void TimeCommands::Register(CommandRegistry& commands) {
    commands.Add({.name = "frames", .usage = "frames N", .minArgs = 1, .maxArgs = 1, .advancesTime = true,
                  .parse = [](const ScenarioLine& l, const ClassDB&) { LineCheck::Int(l, 0, "N"); },
                  .run = RunFramesLine});
    commands.Add({.name = "wait", .usage = "wait SECONDS", .minArgs = 1, .maxArgs = 1, .advancesTime = true,
                  .parse = [](const ScenarioLine& l, const ClassDB&) { LineCheck::Number(l, 0, "SECONDS"); },
                  .run = RunWaitLine});
    commands.Add({.name = "until-scene", .usage = "until-scene NAME|INDEX [MAX]", .minArgs = 1, .maxArgs = 2,
                  .advancesTime = true,
                  .parse = [](const ScenarioLine& l, const ClassDB&) { LineCheck::OptionalMax(l, 1); },
                  .run = RunUntilScene});
    commands.Add({.name = "until-log", .usage = "until-log TEXT [MAX]", .minArgs = 1, .maxArgs = 2, .advancesTime = true,
                  .parse = [](const ScenarioLine& l, const ClassDB&) { LineCheck::OptionalMax(l, 1); },
                  .run = RunUntilLog});
    commands.Add({.name = "until-field", .usage = "until-field TARGET Class.field VALUE [MAX]", .minArgs = 3,
                  .maxArgs = 4, .advancesTime = true,
                  .parse =
                      [](const ScenarioLine& l, const ClassDB& classes) {
                          FieldCommands::CheckFieldLine(l, classes);
                          LineCheck::OptionalMax(l, 3);
                      },
                  .run = RunUntilField});
    commands.Add({.name = "quit", .usage = "quit", .advancesTime = true, .run = RunQuit});
}

} // namespace pv::app
