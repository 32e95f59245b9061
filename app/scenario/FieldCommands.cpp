#include "app/scenario/FieldCommands.h"

#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/FieldPath.h"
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

bool IsStaticForm(const ScenarioLine& line) { return !line.Arg(0).quoted && line.Arg(0).text == "static"; }

void CheckStaticLine(const ScenarioLine& line, const ClassDB& classes) {
    ScenarioValue::CheckFits(FieldPath::Parse(line.Arg(1).text).CheckStatic(classes), line.Arg(2));
}

// The component a TARGET Class.field line is about; a failed ScenarioError when it is not there.
Component& ComponentFor(ScenarioContext& context, const ScenarioLine& line, const FieldPath& path) {
    GameObject& object = context.Object(line.Arg(0));
    const ClassInfo& cls = *context.GetEngine().Classes().Find(path.ClassName());
    Component* component = FieldCommands::ComponentOf(object, cls);
    if (!component) throw ScenarioError::Failed(fmt::format("a {} on '{}'", cls.name, object.Name()), "none");
    return *component;
}

void Write(Engine& engine, const FieldPath::Slot& slot, const ScenarioArg& value) {
    try {
        FieldPath::Write(slot, ScenarioValue::ToFieldValue(*slot.type, value, engine));
    } catch (const FieldTypeError& e) {
        throw ScenarioError::Malformed(fmt::format("set: {}", e.what()));
    }
}

void RunSet(ScenarioContext& context, const ScenarioLine& line) {
    Engine& engine = context.GetEngine();
    const FieldPath path = FieldPath::Parse(line.Arg(1).text);
    if (IsStaticForm(line)) Write(engine, path.LocateStatic(engine.Classes()), line.Arg(2));
    else Write(engine, path.Locate(ComponentFor(context, line, path)), line.Arg(2));
}

void RunExpectField(ScenarioContext& context, const ScenarioLine& line) {
    std::string found;
    if (!FieldCommands::FieldMatches(context, line, found))
        throw ScenarioError::Failed(fmt::format("{} {} {}", line.Arg(0).text, line.Arg(1).text, line.Arg(2).text), found);
}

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

Component* FieldCommands::ComponentOf(const GameObject& object, const ClassInfo& cls) {
    for (const auto& c : object.Components())
        if (c->Class().IsA(cls)) return c.get();
    return nullptr;
}

void FieldCommands::CheckFieldLine(const ScenarioLine& line, const ClassDB& classes) {
    Target::Parse(line.Arg(0).text).Check(classes);
    ScenarioValue::CheckFits(FieldPath::Parse(line.Arg(1).text).CheckField(classes), line.Arg(2));
}

bool FieldCommands::FieldMatches(ScenarioContext& context, const ScenarioLine& line, std::string& found) {
    try {
        const FieldPath path = FieldPath::Parse(line.Arg(1).text);
        const FieldPath::Slot slot = path.Locate(ComponentFor(context, line, path));
        const Value actual = FieldPath::Read(slot);
        found = ScenarioValue::Describe(*slot.type, actual);
        return ScenarioValue::Matches(*slot.type, actual, line.Arg(2), context.GetEngine());
    } catch (const ScenarioError& e) {
        if (e.Status() != kExitFailed) throw;
        found = e.Found() == "none" ? "no " + WithoutArticle(e.Expected()) : e.Found();
        return false;
    }
}

void FieldCommands::Register(CommandRegistry& commands) {
    commands.Add({.name = "set", .usage = "set TARGET Class.field VALUE | set static Class.field VALUE", .minArgs = 3,
                  .maxArgs = 3,
                  .parse =
                      [](const ScenarioLine& l, const ClassDB& classes) {
                          if (IsStaticForm(l)) CheckStaticLine(l, classes);
                          else CheckFieldLine(l, classes);
                      },
                  .run = RunSet});
    commands.Add({.name = "expect field", .usage = "expect field TARGET Class.field VALUE", .minArgs = 3, .maxArgs = 3,
                  .parse = CheckFieldLine, .run = RunExpectField});
    commands.Add({.name = "expect static", .usage = "expect static Class.field VALUE", .minArgs = 2, .maxArgs = 2,
                  .parse =
                      [](const ScenarioLine& l, const ClassDB& classes) {
                          ScenarioValue::CheckFits(FieldPath::Parse(l.Arg(0).text).CheckStatic(classes), l.Arg(1));
                      },
                  .run = RunExpectStatic});
}

} // namespace pv::app
