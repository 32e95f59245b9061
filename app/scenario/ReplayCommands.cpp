/*
 * Feeds single key transitions to the engine's input and compares an object's position with a
 * written one. The parse checks and the run handlers use the same conversions, KeyOf and
 * ParsePosition: the check refuses text that does not convert, and the handler converts it again
 * and dereferences the result untested. A handler must therefore not run on a line its check has
 * not passed.
 */
#include "app/scenario/ReplayCommands.h"

#include <sstream>

#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioValue.h"
#include "app/scenario/Target.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyCode.h"

namespace pv::app {

namespace {
// An unquoted integer is taken as a key code and everything else as a key name. A quoted "65" is
// text, so it is looked up as a name, not as code 65.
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

void CheckPosition(const ScenarioLine& line, const ClassDB& classes) {
    Target::Parse(line.Arg(0).text).Check(classes);
    if (!ReplayCommands::ParsePosition(line.Arg(1).text))
        throw ScenarioError::Malformed(
            fmt::format("expect position: '{}' is not a position (x, y, z)", line.Arg(1).text));
}

void RunExpectPosition(ScenarioContext& context, const ScenarioLine& line) {
    // Dereferenced without a test, since CheckPosition has already refused text that gives no
    // position.
    const Vec3 wanted = *ReplayCommands::ParsePosition(line.Arg(1).text);
    const Vec3 found = context.Object(line.Arg(0)).GetTransform().Position();
    // The axes are compared one by one and the first mismatch fails the line, but the message
    // shows both whole positions.
    for (int i = 0; i < 3; ++i)
        if (!ScenarioValue::NumbersMatch(found[i], wanted[i]))
            throw ScenarioError::Failed(
                fmt::format("{} at ({}, {}, {})", line.Arg(0).text, wanted.x, wanted.y, wanted.z),
                fmt::format("({}, {}, {})", found.x, found.y, found.z));
}
} // namespace

// Brackets and commas become spaces, so "(1, 2, 3)" and "1 2 3" are read by the same three
// extractions.
std::optional<Vec3> ReplayCommands::ParsePosition(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c == '(' || c == ')' || c == ',') c = ' ';
    std::istringstream in(s);
    Vec3 p;
    std::string rest;
    // Exactly three numbers are wanted: "1 2" fails at the third extraction, and "1 2 3 4" is
    // refused because "4" is left over for rest.
    if (!(in >> p.x >> p.y >> p.z) || (in >> rest)) return std::nullopt;
    return p;
}

void ScenarioCommands::RegisterReplay(CommandRegistry& commands) {
    // The handler runs no frame itself, so key lines that follow each other directly all come
    // before the next frame.
    commands.Add(
        {.name = "key-down",
         .usage = "key-down NAME",
         .minArgs = 1,
         .maxArgs = 1,
         .parse = CheckKey,
         .run = [](ScenarioContext& c, const ScenarioLine& l) { InputOf(c, l).FeedKey(*KeyOf(l.Arg(0)), true); }});
    commands.Add(
        {.name = "key-up",
         .usage = "key-up NAME",
         .minArgs = 1,
         .maxArgs = 1,
         .parse = CheckKey,
         .run = [](ScenarioContext& c, const ScenarioLine& l) { InputOf(c, l).FeedKey(*KeyOf(l.Arg(0)), false); }});
    commands.Add({.name = "expect position",
                  .usage = "expect position TARGET X,Y,Z",
                  .minArgs = 2,
                  .maxArgs = 2,
                  .parse = CheckPosition,
                  .run = RunExpectPosition});
}

} // namespace pv::app
