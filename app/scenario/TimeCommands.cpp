/*
 * Registers frames, wait and quit, all of which advance the game through the context's RunFrames.
 * The parse functions check the arguments that the run functions read.
 */
#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"

namespace pv::app {

namespace {
void RunFramesLine(ScenarioContext& context, const ScenarioLine& line) {
    // std::get throws unless the argument holds an int, so this depends on the Frames check at
    // registration.
    context.RunFrames(std::get<int>(line.Arg(0).value));
}

void RunWaitLine(ScenarioContext& context, const ScenarioLine& line) {
    // Seconds become a frame count first, so wait and frames share one path.
    context.RunFrames(context.FramesFor(line.Arg(0).Number()));
}

void RunQuit(ScenarioContext& context, const ScenarioLine&) {
    // After the game has quit by itself, there is no second request and no extra frame.
    if (context.GameHasQuit()) return;
    // As a quit control does it: through the application where there is one.
    if (pv::Application* application = context.GetEngine().Service<pv::Application>())
        application->Quit();
    else
        context.GetEngine().Quit();
    // One frame follows the request, which is why quit is registered as advancing time although it
    // takes no duration.
    context.RunFrames(1);
}
} // namespace

void ScenarioCommands::RegisterTime(CommandRegistry& commands) {
    commands.Add({.name = "frames",
                  .usage = "frames N",
                  .minArgs = 1,
                  .maxArgs = 1,
                  .advancesTime = true,
                  .parse = [](const ScenarioLine& l, const ClassDB&) { LineCheck::Frames(l, 0, "N"); },
                  .run = RunFramesLine});
    commands.Add({.name = "wait",
                  .usage = "wait SECONDS",
                  .minArgs = 1,
                  .maxArgs = 1,
                  .advancesTime = true,
                  .parse = [](const ScenarioLine& l, const ClassDB&) { LineCheck::Seconds(l, 0, "SECONDS"); },
                  .run = RunWaitLine});
    commands.Add({.name = "quit", .usage = "quit", .advancesTime = true, .run = RunQuit});
}

} // namespace pv::app
