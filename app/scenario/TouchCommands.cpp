/*
 * Registers touch-pointer, which passes one finger event to the engine's input service. CheckTouch
 * settles the argument types and the phase word that RunTouch relies on. No frame runs here, so a
 * tap needs a down line, a command that runs frames, and an up line.
 */
#include "app/scenario/CommandRegistry.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"

namespace pv::app {

namespace {
void CheckTouch(const ScenarioLine& line, const ClassDB&) {
    // RunTouch reads the ID with std::get<int>, which throws for any other type.
    if (!line.Arg(0).IsInt()) throw ScenarioError::Malformed(line.command + ": the touch ID must be a whole number");
    LineCheck::Number(line, 1, "X", LineCheck::kAnyNumber);
    LineCheck::Number(line, 2, "Y", LineCheck::kAnyNumber);
    LineCheck::OneOf(line, 3, "the touch phase", {"down", "up", "move"});
}

Input::TouchPhase PhaseOf(const std::string& text) {
    if (text == "down") return Input::TouchPhase::Down;
    if (text == "up") return Input::TouchPhase::Up;
    // Any other word counts as a move, so a new phase must be added both here and to the list in
    // CheckTouch.
    return Input::TouchPhase::Move;
}

void RunTouch(ScenarioContext& context, const ScenarioLine& line) {
    Input* input = context.GetEngine().Service<Input>();
    if (!input) throw ScenarioError::Unavailable(line.command);
    const Vec2 at{static_cast<float>(line.Arg(1).Number()), static_cast<float>(line.Arg(2).Number())};
    input->FeedTouch(std::get<int>(line.Arg(0).value), at, PhaseOf(line.Arg(3).text));
}
} // namespace

// Fingers by id, as a touch screen gives them: the first finger down is also the primary pointer.
void ScenarioCommands::RegisterTouch(CommandRegistry& commands) {
    commands.Add({.name = "touch-pointer",
                  .usage = "touch-pointer ID X Y down|up|move",
                  .minArgs = 4,
                  .maxArgs = 4,
                  .parse = CheckTouch,
                  .run = RunTouch});
}

} // namespace pv::app
