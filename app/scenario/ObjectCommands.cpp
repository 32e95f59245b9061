/*
 * Registers the commands that act on scene objects or test them: call, send, click, move and
 * expect active. The parse steps check targets, and for call also the operation, against the class
 * database before any object is needed. The run functions then resolve the targets through the
 * context and act on the live objects. Nothing found while parsing is stored, so RunCall looks its
 * operation up again.
 */
#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/Target.h"
#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/ui/Button.h"

namespace pv::app {

namespace {
// A missing argument becomes an empty Value, so the overload lookup and the call need no separate
// case for it.
Value ArgumentOf(const ScenarioLine& line, std::size_t i) { return line.Has(i) ? line.Arg(i).value : Value{}; }

std::string Describe(const Value& arg) {
    if (std::holds_alternative<std::monostate>(arg)) return "no argument";
    if (std::holds_alternative<std::string>(arg)) return "text " + QuotedText::Double(std::get<std::string>(arg));
    return fmt::format("{} {}", TypeNameOf(arg), ToText(arg));
}

// "Class.operation": the class and the overload that takes the line's argument.
std::pair<const ClassInfo*, const MethodInfo*> OperationOf(const ScenarioLine& line, const ClassDB& classes) {
    const std::string& text = line.Arg(1).text;
    const std::size_t dot = text.find('.');
    // Both sides of the first dot must have text: "Button.Click" splits at 6 into Button and
    // Click, while ".Click" and "Button." are refused.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
        throw ScenarioError::Malformed(fmt::format("{}: expected Class.operation", QuotedText::Single(text)));
    const std::string className = text.substr(0, dot), operation = text.substr(dot + 1);
    const ClassInfo* cls = classes.Find(className);
    if (!cls || cls->kind != ClassKind::Component)
        throw ScenarioError::Malformed(fmt::format("{}: no component class {}", QuotedText::Single(text), className));
    const Value arg = ArgumentOf(line, 2);
    // The argument takes part in the choice of overload, so a null result can mean a wrong
    // argument as well as an unknown name. HasMethod tells the two apart for the message.
    const MethodInfo* method = cls->FindMethod(operation, arg);
    if (!method && cls->HasMethod(operation))
        throw ScenarioError::Malformed(fmt::format("{} cannot take {}", text, Describe(arg)));
    if (!method) throw ScenarioError::Malformed(fmt::format("{} has no operation {}", className, operation));
    return {cls, method};
}

// The result of OperationOf is dropped; it is called for the errors it throws, so that a bad
// operation stops the script at parse time.
void CheckCall(const ScenarioLine& line, const ClassDB& classes) {
    Target::Parse(line.Arg(0).text).Check(classes);
    OperationOf(line, classes);
}

void RunCall(ScenarioContext& context, const ScenarioLine& line) {
    Engine& engine = context.GetEngine();
    const auto [cls, method] = OperationOf(line, engine.Classes());
    // The operation belongs to this class, so the component has to be found by the same ClassInfo
    // before it can be invoked.
    Component& component = ScenarioContext::ComponentOf(context.Object(line.Arg(0)), *cls);
    const Value arg = ArgumentOf(line, 2);
    const MethodInfo& operation = *method; // clang 14 cannot capture a structured binding
    // The call goes through the engine's GuardCall, with the component and operation name passed
    // along, instead of being invoked directly.
    engine.GuardCall(component, operation.name, [&] { operation.invoke(component, arg); });
}

void RunSend(ScenarioContext& context, const ScenarioLine& line) {
    // The message name is passed on as written; parsing checks the target alone, so a misspelt
    // message is not reported there.
    context.GetEngine().SendMessage(context.Object(line.Arg(0)), line.Arg(1).text, ArgumentOf(line, 2));
}

void RunClick(ScenarioContext& context, const ScenarioLine& line) {
    GameObject& object = context.Object(line.Arg(0));
    Button* button = object.Get<Button>();
    if (!button) throw ScenarioError::Failed(fmt::format("a Button on {}", QuotedText::Single(object.Name())), "none");
    // The reasons are tested from the object inwards, so a disabled button on an inactive object
    // is reported as inactive. The last text covers whatever else makes CanClick refuse.
    if (!button->CanClick()) {
        const char* why = !object.IsActiveInHierarchy() ? "it is inactive"
                          : !button->IsEnabled()        ? "it is disabled"
                                                        : "it is not interactable";
        throw ScenarioError::Failed(fmt::format("a clickable Button on {}", QuotedText::Single(object.Name())), why);
    }
    button->Click();
}

void RunMove(ScenarioContext& context, const ScenarioLine& line) {
    GameObject& object = context.Object(line.Arg(0));
    const GameObject& destination = context.Object(line.Arg(1));
    // Copied before anything moves, and only the position is taken: the object keeps its own
    // rotation.
    const Vec3 position = destination.GetTransform().Position();
    // A simulated body is teleported through the physics world, which would otherwise put it back.
    if (Rigidbody* body = object.Get<Rigidbody>())
        body->MovePosition(position);
    else
        object.GetTransform().SetPosition(position);
}

void RunExpectActive(ScenarioContext& context, const ScenarioLine& line) {
    const GameObject& object = context.Object(line.Arg(0));
    // std::get throws on another type, so this depends on LineCheck::Bool having passed at parse
    // time.
    const bool wanted = std::get<bool>(line.Arg(1).value);
    // Compares the object's own flag, not IsActiveInHierarchy as RunClick does, so the state of
    // its parents is not what is tested here.
    if (object.IsActiveSelf() != wanted)
        throw ScenarioError::Failed(fmt::format("{} active {}", QuotedText::Single(object.Name()), wanted),
                                    fmt::format("{}", object.IsActiveSelf()));
}

// Checks the first count arguments as targets and stops early at a missing one. The count must
// leave out arguments that are not targets, such as the message of send.
void CheckTargets(const ScenarioLine& line, const ClassDB& classes, std::size_t count) {
    for (std::size_t i = 0; i < count && line.Has(i); ++i) Target::Parse(line.Arg(i).text).Check(classes);
}
} // namespace

void ScenarioCommands::RegisterObjects(CommandRegistry& commands) {
    commands.Add({.name = "call",
                  .usage = "call TARGET Class.operation [ARG]",
                  .minArgs = 2,
                  .maxArgs = 3,
                  .parse = CheckCall,
                  .run = RunCall});
    commands.Add({.name = "send",
                  .usage = "send TARGET Message [ARG]",
                  .minArgs = 2,
                  .maxArgs = 3,
                  .parse = [](const ScenarioLine& l, const ClassDB& c) { CheckTargets(l, c, 1); },
                  .run = RunSend});
    commands.Add({.name = "click",
                  .usage = "click TARGET",
                  .minArgs = 1,
                  .maxArgs = 1,
                  .parse = [](const ScenarioLine& l, const ClassDB& c) { CheckTargets(l, c, 1); },
                  .run = RunClick});
    // Both arguments name objects, hence a count of 2 where the other commands pass 1.
    commands.Add({.name = "move",
                  .usage = "move TARGET OTHER",
                  .minArgs = 2,
                  .maxArgs = 2,
                  .parse = [](const ScenarioLine& l, const ClassDB& c) { CheckTargets(l, c, 2); },
                  .run = RunMove});
    commands.Add({.name = "expect active",
                  .usage = "expect active TARGET true|false",
                  .minArgs = 2,
                  .maxArgs = 2,
                  .parse =
                      [](const ScenarioLine& l, const ClassDB& c) {
                          // Argument 0 is the target and argument 1 the flag, so the target check
                          // must stop after one.
                          CheckTargets(l, c, 1);
                          LineCheck::Bool(l, 1, "the flag");
                      },
                  .run = RunExpectActive});
}

} // namespace pv::app
