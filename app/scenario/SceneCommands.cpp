/*
 * Defines the script commands that load a scene, wait for one, and check the active scene or the
 * time scale. RegisterScenes ties each name to its argument limits, an optional check made at
 * parse time and the function that runs it. The run functions read their arguments by index and
 * rely on those earlier checks. A result that is not as asked is thrown as a failed ScenarioError
 * with the expected and the actual state.
 */
#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioValue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"

namespace pv::app {

namespace {
// Whether the active scene is the one named (by name, or by build index for an int).
bool IsActiveScene(Engine& engine, const ScenarioArg& scene) {
    const SceneManager& scenes = engine.Scenes();
    // The lexer's typing decides: a bare 2 asks for build index 2, while "2" in quotes asks for a
    // scene of that name.
    if (scene.IsInt()) return scenes.ActiveBuildIndex() == std::get<int>(scene.value);
    return scenes.ActiveName() == scene.text;
}

// "'PV_GamePlay' (index 2)", as failure lines show the active scene.
std::string DescribeActiveScene(Engine& engine) {
    const SceneManager& scenes = engine.Scenes();
    // An empty name is taken to mean that no scene is active, so no index is shown.
    if (scenes.ActiveName().empty()) return "no scene";
    return fmt::format("{} (index {})", QuotedText::Single(scenes.ActiveName()), scenes.ActiveBuildIndex());
}

void RunLoad(ScenarioContext& context, const ScenarioLine& line) {
    SceneManager& scenes = context.GetEngine().Scenes();
    const ScenarioArg& scene = line.Arg(0);
    const bool known = scene.IsInt() ? scenes.LoadScene(std::get<int>(scene.value)) : scenes.LoadScene(scene.text);
    // The false result covers both forms, an index or a name that LoadScene does not accept.
    if (!known) throw ScenarioError::Failed("a scene " + scene.text + " in the build list", "none");
}

void RunUntilScene(ScenarioContext& context, const ScenarioLine& line) {
    Engine& engine = context.GetEngine();
    // Argument 1 is the optional MAX, the same index the parse check of this command looks at.
    const double max = LineCheck::MaxSeconds(line, 1);
    // A scene outside the build list can never become active: no need to wait for it.
    if (engine.Scenes().IndexOf(line.Arg(0).text) < 0)
        throw ScenarioError::Failed("a scene " + line.Arg(0).text + " in the build list", "none");
    // The condition captures by reference, which works because engine and line outlive the
    // RunUntil call. On a timeout the message shows the scene that is active at that moment.
    if (!context.RunUntil([&] { return IsActiveScene(engine, line.Arg(0)); }, max))
        throw ScenarioError::Failed(fmt::format("scene {} within {} s", line.Arg(0).text, max),
                                    DescribeActiveScene(engine));
}

void RunExpectScene(ScenarioContext& context, const ScenarioLine& line) {
    if (!IsActiveScene(context.GetEngine(), line.Arg(0)))
        throw ScenarioError::Failed("scene " + line.Arg(0).text, DescribeActiveScene(context.GetEngine()));
}

void RunExpectTimeScale(ScenarioContext& context, const ScenarioLine& line) {
    const float scale = context.GetEngine().GetClock().TimeScale();
    // Uses the same tolerance as field checks: a scale of 0.5 matches 0.50004 but not 0.501.
    if (!ScenarioValue::NumbersMatch(scale, line.Arg(0).Number()))
        throw ScenarioError::Failed("time scale " + line.Arg(0).text, ToText(scale));
}
} // namespace

void ScenarioCommands::RegisterScenes(CommandRegistry& commands) {
    commands.Add({.name = "load", .usage = "load NAME|INDEX", .minArgs = 1, .maxArgs = 1, .run = RunLoad});
    // Of the four commands only this one calls RunUntil, and it is the one that sets advancesTime.
    commands.Add({.name = "until-scene",
                  .usage = "until-scene NAME|INDEX [MAX]",
                  .minArgs = 1,
                  .maxArgs = 2,
                  .advancesTime = true,
                  .parse = [](const ScenarioLine& l, const ClassDB&) { LineCheck::OptionalMax(l, 1); },
                  .run = RunUntilScene});
    commands.Add({.name = "expect scene",
                  .usage = "expect scene NAME|INDEX",
                  .minArgs = 1,
                  .maxArgs = 1,
                  .run = RunExpectScene});
    // The parse check makes sure that argument 0 is a number before RunExpectTimeScale calls
    // Number on it.
    commands.Add({.name = "expect timescale",
                  .usage = "expect timescale VALUE",
                  .minArgs = 1,
                  .maxArgs = 1,
                  .parse = [](const ScenarioLine& l, const ClassDB&) { LineCheck::Number(l, 0, "VALUE"); },
                  .run = RunExpectTimeScale});
}

} // namespace pv::app
