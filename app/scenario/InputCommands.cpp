#include "app/scenario/InputCommands.h"

#include <optional>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyCode.h"

namespace pv::app {

namespace {
// A key by its name ("Escape", "w") or by its code (323).
std::optional<KeyCode> KeyOf(const ScenarioArg& arg) {
    if (arg.IsInt()) return KeyFromCode(std::get<int>(arg.value));
    return ParseKeyName(arg.text);
}

void CheckKey(const ScenarioLine& line, const ClassDB&) {
    if (!KeyOf(line.Arg(0)))
        throw ScenarioError::Malformed(line.command + ": unknown key '" + line.Arg(0).text + "' (see docs/input.md)");
}

Input& InputOf(ScenarioContext& context, const ScenarioLine& line) {
    Input* input = context.GetEngine().Service<Input>();
    if (!input) throw ScenarioError::Unavailable(line.command);
    return *input;
}

Vec2 PointOf(const ScenarioLine& line) {
    return {static_cast<float>(line.Arg(0).Number()), static_cast<float>(line.Arg(1).Number())};
}

void RunKey(ScenarioContext& context, const ScenarioLine& line) { InputOf(context, line).Press(*KeyOf(line.Arg(0))); }

void RunHold(ScenarioContext& context, const ScenarioLine& line) {
    InputOf(context, line).Hold(*KeyOf(line.Arg(0)), line.Arg(1).Number());
}

void RunPointer(ScenarioContext& context, const ScenarioLine& line) {
    std::optional<bool> press;
    if (line.Has(2)) press = line.Arg(2).text == "down";
    InputOf(context, line).SetPointer(PointOf(line), press);
}

void RunLook(ScenarioContext& context, const ScenarioLine& line) { InputOf(context, line).Look(PointOf(line)); }
} // namespace

void InputCommands::Register(CommandRegistry& commands) {
    commands.SetRun("key", RunKey, CheckKey);
    commands.SetRun("hold", RunHold, CheckKey);
    commands.SetRun("pointer", RunPointer);
    commands.SetRun("look", RunLook);
}

} // namespace pv::app
