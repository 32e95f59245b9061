/*
 * Registers the commands that write, await and check component and static fields. Each has a parse
 * step, which tests the path and value against the class database, and a run step, which parses
 * the path again, locates the slot in the running engine and reads or writes it. FieldMatches is
 * the comparison shared by `until-field` and `expect field`: it returns false where an object or
 * value is not as wanted, so that one caller can wait and the other can fail.
 */
#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/FieldPath.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioValue.h"
#include "app/scenario/Target.h"
#include "platform/engine/Engine.h"

namespace pv::app {

namespace {
// "an object Player" -> "object Player", so that a missing piece reads "no object Player".
std::string WithoutArticle(const std::string& text) {
    if (text.rfind("an ", 0) == 0) return text.substr(3);
    if (text.rfind("a ", 0) == 0) return text.substr(2);
    return text;
}

// A quoted "static" is an ordinary target, which leaves objects of that name reachable.
bool IsStaticForm(const ScenarioLine& line) { return !line.Arg(0).quoted && line.Arg(0).text == "static"; }

// "TARGET Class.field VALUE" at the start of a line.
void CheckFieldLine(const ScenarioLine& line, const ClassDB& classes) {
    // The field's declared type, returned by CheckField, decides whether the value's text fits.
    Target::Parse(line.Arg(0).text).Check(classes);
    ScenarioValue::CheckFits(FieldPath::Parse(line.Arg(1).text).CheckField(classes), line.Arg(2));
}

void CheckStaticLine(const ScenarioLine& line, const ClassDB& classes, std::size_t at) {
    ScenarioValue::CheckFits(FieldPath::Parse(line.Arg(at).text).CheckStatic(classes), line.Arg(at + 1));
}

// The component a TARGET Class.field line is about; a failed ScenarioError when it is not there.
Component& ComponentFor(ScenarioContext& context, const ScenarioLine& line, const FieldPath& path) {
    GameObject& object = context.Object(line.Arg(0));
    return ScenarioContext::ComponentOf(object, *context.GetEngine().Classes().Find(path.ClassName()));
}

// Whether TARGET's Class.field holds VALUE; `found` says what is there instead.
bool FieldMatches(ScenarioContext& context, const ScenarioLine& line, std::string& found) {
    try {
        // Object, component and slot are looked up afresh on every call, so a wait follows objects
        // that appear or are replaced between frames.
        const FieldPath path = FieldPath::Parse(line.Arg(1).text);
        const FieldPath::Slot slot = path.Locate(ComponentFor(context, line, path));
        const Value actual = FieldPath::Read(slot);
        // Set on a match too; callers use it only after a false result.
        found = ScenarioValue::Describe(*slot.type, actual);
        return ScenarioValue::Matches(*slot.type, actual, line.Arg(2), context.GetEngine());
    } catch (const ScenarioError& e) {
        // A missing object or component counts as "not yet" and becomes a plain false. Errors of
        // any other status would not be cured by waiting, so they go on up and stop the run.
        if (e.Status() != kExitFailed) throw;
        // An error that expected "an object Player" and found "none" reads "no object Player"; any
        // other finding is passed on as it is.
        found = e.Found() == "none" ? "no " + WithoutArticle(e.Expected()) : e.Found();
        return false;
    }
}

// A type error from the field layer becomes a malformed-line error, so the scenario reports it
// like its other errors.
void Write(Engine& engine, const FieldPath::Slot& slot, const ScenarioArg& value) {
    try {
        FieldPath::Write(slot, ScenarioValue::ToFieldValue(*slot.type, value, engine));
    } catch (const FieldTypeError& e) {
        throw ScenarioError::Malformed(fmt::format("set: {}", e.what()));
    }
}

// Both forms have the path at argument 1 and the value at 2; only argument 0, "static" or a
// target, decides where the slot is looked up.
void RunSet(ScenarioContext& context, const ScenarioLine& line) {
    Engine& engine = context.GetEngine();
    const FieldPath path = FieldPath::Parse(line.Arg(1).text);
    if (IsStaticForm(line))
        Write(engine, path.LocateStatic(engine.Classes()), line.Arg(2));
    else
        Write(engine, path.Locate(ComponentFor(context, line, path)), line.Arg(2));
}

std::string FieldLineText(const ScenarioLine& line) {
    return fmt::format("{} {} {}", line.Arg(0).text, line.Arg(1).text, line.Arg(2).text);
}

void RunUntilField(ScenarioContext& context, const ScenarioLine& line) {
    // Argument 3 is the optional MAX, the one the parse step checks with OptionalMax.
    const double max = LineCheck::MaxSeconds(line, 3);
    std::string found;
    // The lambda fills `found` at each try, so a timeout reports what the last try saw.
    if (!context.RunUntil([&] { return FieldMatches(context, line, found); }, max))
        throw ScenarioError::Failed(fmt::format("{} within {} s", FieldLineText(line), max), found);
}

void RunExpectField(ScenarioContext& context, const ScenarioLine& line) {
    std::string found;
    if (!FieldMatches(context, line, found)) throw ScenarioError::Failed(FieldLineText(line), found);
}

// The path names the class itself, so no target is resolved, and a ScenarioError from the lookup
// goes straight up instead of turning into a mismatch as in FieldMatches.
void RunExpectStatic(ScenarioContext& context, const ScenarioLine& line) {
    Engine& engine = context.GetEngine();
    const FieldPath path = FieldPath::Parse(line.Arg(0).text);
    const FieldPath::Slot slot = path.LocateStatic(engine.Classes());
    const Value actual = FieldPath::Read(slot);
    if (!ScenarioValue::Matches(*slot.type, actual, line.Arg(1), engine))
        throw ScenarioError::Failed(fmt::format("{} {}", line.Arg(0).text, line.Arg(1).text),
                                    ScenarioValue::Describe(*slot.type, actual));
}
} // namespace

void ScenarioCommands::RegisterFields(CommandRegistry& commands) {
    commands.Add({.name = "set",
                  .usage = "set TARGET Class.field VALUE | set static Class.field VALUE",
                  .minArgs = 3,
                  .maxArgs = 3,
                  .parse =
                      [](const ScenarioLine& l, const ClassDB& classes) {
                          // The static form has no target to parse, so the two forms need separate
                          // checks although both take three arguments.
                          if (IsStaticForm(l))
                              CheckStaticLine(l, classes, 1);
                          else
                              CheckFieldLine(l, classes);
                      },
                  .run = RunSet});
    // Marked as advancing time because the wait runs frames, so the start scene has to exist
    // before it.
    commands.Add({.name = "until-field",
                  .usage = "until-field TARGET Class.field VALUE [MAX]",
                  .minArgs = 3,
                  .maxArgs = 4,
                  .advancesTime = true,
                  .parse =
                      [](const ScenarioLine& l, const ClassDB& classes) {
                          CheckFieldLine(l, classes);
                          LineCheck::OptionalMax(l, 3);
                      },
                  .run = RunUntilField});
    commands.Add({.name = "expect field",
                  .usage = "expect field TARGET Class.field VALUE",
                  .minArgs = 3,
                  .maxArgs = 3,
                  .parse = CheckFieldLine,
                  .run = RunExpectField});
    commands.Add({.name = "expect static",
                  .usage = "expect static Class.field VALUE",
                  .minArgs = 2,
                  .maxArgs = 2,
                  .parse = [](const ScenarioLine& l, const ClassDB& classes) { CheckStaticLine(l, classes, 0); },
                  .run = RunExpectStatic});
}

} // namespace pv::app
