#include "app/scenario/SceneCommands.h"

#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioValue.h"
#include "platform/engine/Engine.h"

namespace pv::app {

namespace {
void RunLoad(ScenarioContext& context, const ScenarioLine& line) {
    SceneManager& scenes = context.GetEngine().Scenes();
    const ScenarioArg& scene = line.Arg(0);
    const bool known = scene.IsInt() ? scenes.LoadScene(std::get<int>(scene.value)) : scenes.LoadScene(scene.text);
    if (!known) throw ScenarioError::Failed("a scene " + scene.text + " in the build list", "none");
}

void RunExpectScene(ScenarioContext& context, const ScenarioLine& line) {
    if (!SceneCommands::IsActiveScene(context.GetEngine(), line.Arg(0)))
        throw ScenarioError::Failed("scene " + line.Arg(0).text, SceneCommands::DescribeActiveScene(context.GetEngine()));
}

void RunExpectTimeScale(ScenarioContext& context, const ScenarioLine& line) {
    const float scale = context.GetEngine().GetClock().TimeScale();
    if (!ScenarioValue::NumbersMatch(scale, line.Arg(0).Number()))
        throw ScenarioError::Failed("time scale " + line.Arg(0).text, ToText(scale));
}
} // namespace

bool SceneCommands::IsActiveScene(Engine& engine, const ScenarioArg& scene) {
    const SceneManager& scenes = engine.Scenes();
    if (scene.IsInt()) return scenes.ActiveBuildIndex() == std::get<int>(scene.value);
    return scenes.ActiveName() == scene.text;
}

std::string SceneCommands::DescribeActiveScene(Engine& engine) {
    const SceneManager& scenes = engine.Scenes();
    if (scenes.ActiveName().empty()) return "no scene";
    return fmt::format("'{}' (index {})", scenes.ActiveName(), scenes.ActiveBuildIndex());
}

void SceneCommands::Register(CommandRegistry& commands) {
    commands.Add({.name = "load", .usage = "load NAME|INDEX", .minArgs = 1, .maxArgs = 1, .run = RunLoad});
    commands.Add({.name = "expect scene", .usage = "expect scene NAME|INDEX", .minArgs = 1, .maxArgs = 1,
                  .run = RunExpectScene});
    commands.Add({.name = "expect timescale", .usage = "expect timescale VALUE", .minArgs = 1, .maxArgs = 1,
                  .parse = [](const ScenarioLine& l, const ClassDB&) { LineCheck::Number(l, 0, "VALUE"); },
                  .run = RunExpectTimeScale});
}

} // namespace pv::app
