/*
 * Registers the commands key, hold, pointer and look, each as a check on the parsed line and a run
 * function that hands the input to the engine's Input service. The run functions use keys and
 * numbers without testing them again, so each depends on the check registered beside it. None of
 * them runs a frame itself.
 */
#include <optional>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyCode.h"

namespace pv::app {

namespace {
// A key by its name ("Escape", "w") or by its code (323).
std::optional<KeyCode> KeyOf(const ScenarioArg& arg) {
    // An integer is taken as a key code and never tried as a name; both ways give an empty
    // optional for an unknown key.
    if (arg.IsInt()) return KeyFromCode(std::get<int>(arg.value));
    return ParseKeyName(arg.text);
}

void CheckKey(const ScenarioLine& line) {
    if (!KeyOf(line.Arg(0)))
        throw ScenarioError::Malformed(line.command + ": unknown key " + QuotedText::Single(line.Arg(0).text) +
                                       " (see docs/input.md)");
}

void CheckPointer(const ScenarioLine& line, const ClassDB&) {
    // Positions may be negative, which the default minimum of 0 would refuse.
    LineCheck::Number(line, 0, "X", LineCheck::kAnyNumber);
    LineCheck::Number(line, 1, "Y", LineCheck::kAnyNumber);
    if (line.Has(2)) LineCheck::OneOf(line, 2, "the button state", {"down", "up"});
}

// The service is looked up when the command runs, so a script with input lines still parses for an
// engine without one and stops only at the first such line.
Input& InputOf(ScenarioContext& context, const ScenarioLine& line) {
    Input* input = context.GetEngine().Service<Input>();
    if (!input) throw ScenarioError::Unavailable(line.command);
    return *input;
}

Vec2 PointOf(const ScenarioLine& line) {
    return {static_cast<float>(line.Arg(0).Number()), static_cast<float>(line.Arg(1).Number())};
}

// The key is looked up again from the text; the dereference relies on CheckKey having found it at
// parse time.
void RunKey(ScenarioContext& context, const ScenarioLine& line) { InputOf(context, line).Press(*KeyOf(line.Arg(0))); }

void RunHold(ScenarioContext& context, const ScenarioLine& line) {
    InputOf(context, line).Hold(*KeyOf(line.Arg(0)), line.Arg(1).Number());
}

void RunPointer(ScenarioContext& context, const ScenarioLine& line) {
    std::optional<bool> press;
    // Without a third argument press stays empty, which is different from false: "up" gives false,
    // and no word leaves the button state unsaid. CheckPointer has admitted only "down" and "up",
    // so one comparison is enough.
    if (line.Has(2)) press = line.Arg(2).text == "down";
    InputOf(context, line).SetPointer(PointOf(line), press);
}

void RunLook(ScenarioContext& context, const ScenarioLine& line) { InputOf(context, line).Look(PointOf(line)); }
} // namespace

// Input takes effect in the frames that follow: `key` is down in the next frame and up in the one
// after, `hold` keeps a key down for SECONDS of unscaled time while later lines run frames.
void ScenarioCommands::RegisterInput(CommandRegistry& commands) {
    commands.Add({.name = "key",
                  .usage = "key NAME",
                  .minArgs = 1,
                  .maxArgs = 1,
                  .parse = [](const ScenarioLine& l, const ClassDB&) { CheckKey(l); },
                  .run = RunKey});
    commands.Add({.name = "hold",
                  .usage = "hold NAME SECONDS",
                  .minArgs = 2,
                  .maxArgs = 2,
                  .parse =
                      [](const ScenarioLine& l, const ClassDB&) {
                          // The time is checked before the key, so a line with both wrong reports
                          // SECONDS.
                          LineCheck::Seconds(l, 1, "SECONDS");
                          CheckKey(l);
                      },
                  .run = RunHold});
    commands.Add({.name = "pointer",
                  .usage = "pointer X Y [down|up]",
                  .minArgs = 2,
                  .maxArgs = 3,
                  .parse = CheckPointer,
                  .run = RunPointer});
    commands.Add({.name = "look",
                  .usage = "look DX DY",
                  .minArgs = 2,
                  .maxArgs = 2,
                  .parse =
                      [](const ScenarioLine& l, const ClassDB&) {
                          LineCheck::Number(l, 0, "DX", LineCheck::kAnyNumber);
                          LineCheck::Number(l, 1, "DY", LineCheck::kAnyNumber);
                      },
                  .run = RunLook});
}

} // namespace pv::app
