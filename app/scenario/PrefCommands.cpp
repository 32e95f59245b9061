/*
 * Stores preferences for a script and checks them later. The parse check vets a pref-set line's
 * type word and integer value, so the run handler takes the value without testing it again. Both
 * handlers reach the store through one helper, which throws when the engine has no such service.
 * An expectation is judged by the type the store holds, and a failure reports the stored value
 * together with that type.
 */
#include <limits>

#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioLexer.h"
#include "app/scenario/ScenarioValue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"
#include "platform/engine/store/PrefsStore.h"

namespace pv::app {

namespace {
void CheckPrefSet(const ScenarioLine& line, const ClassDB&) {
    LineCheck::OneOf(line, 1, "the type", {"int", "string"});
    // RunPrefSet reads an int VALUE with std::get<int>, which throws on any other type, so the
    // line must be refused here. A string needs no check because its text is stored as written.
    if (line.Arg(1).text == "int") LineCheck::Int(line, 2, "VALUE", std::numeric_limits<int>::min());
}

PrefsStore& StoreOf(ScenarioContext& context, const ScenarioLine& line) {
    PrefsStore* store = context.GetEngine().Service<PrefsStore>();
    if (!store) throw ScenarioError::Unavailable(line.command);
    return *store;
}

std::string Describe(const PrefValue& value) {
    // The type goes in front so that a stored int 3 and a stored string "3" read differently in a
    // failure message.
    if (auto i = std::get_if<int>(&value)) return fmt::format("int {}", *i);
    if (auto f = std::get_if<float>(&value)) return fmt::format("float {}", ToText(*f));
    return "string " + QuotedText::Double(std::get<std::string>(value));
}

// VALUE read as the stored type: "3" and 3 both match a stored int 3; a text matches a string.
bool Matches(const PrefValue& stored, const ScenarioArg& expected) {
    if (auto s = std::get_if<std::string>(&stored)) return *s == expected.text;
    // A quoted argument carries its value as text, so its type is worked out again from the
    // characters; an unquoted one is already typed.
    const Value number = expected.quoted ? ScenarioLexer::TypeOf(expected.text) : expected.value;
    double wanted = 0;
    if (std::holds_alternative<bool>(number) || !TryGetNumber(number, wanted)) return false;
    // A stored int wants an integer literal: 3.0 is typed as a float and does not match a stored
    // 3. A stored float takes either form, so 3 is compared as 3.0.
    if (auto i = std::get_if<int>(&stored)) return std::holds_alternative<int>(number) && *i == std::get<int>(number);
    return ScenarioValue::NumbersMatch(std::get<float>(stored), wanted);
}

void RunPrefSet(ScenarioContext& context, const ScenarioLine& line) {
    PrefsStore& store = StoreOf(context, line);
    if (line.Arg(1).text == "int")
        store.SetInt(line.Arg(0).text, std::get<int>(line.Arg(2).value));
    else
        store.SetString(line.Arg(0).text, line.Arg(2).text);
}

void RunExpectPref(ScenarioContext& context, const ScenarioLine& line) {
    const std::string& key = line.Arg(0).text;
    const std::optional<PrefValue> stored = StoreOf(context, line).Find(key);
    // Without VALUE the line expects the key to be absent, so finding anything under it is the
    // failure.
    if (!line.Has(1)) {
        if (stored) throw ScenarioError::Failed("no pref " + key, Describe(*stored));
        return;
    }
    if (!stored) throw ScenarioError::Failed(fmt::format("pref {} {}", key, line.Arg(1).text), "none");
    if (!Matches(*stored, line.Arg(1)))
        throw ScenarioError::Failed(fmt::format("pref {} {}", key, line.Arg(1).text), Describe(*stored));
}
} // namespace

void ScenarioCommands::RegisterPrefs(CommandRegistry& commands) {
    commands.Add({.name = "pref-set",
                  .usage = "pref-set KEY int|string VALUE",
                  .minArgs = 3,
                  .maxArgs = 3,
                  .parse = CheckPrefSet,
                  .run = RunPrefSet});
    // There is no parse check because VALUE may have any type; what it must match is known only
    // once the store is read.
    commands.Add(
        {.name = "expect pref", .usage = "expect pref KEY [VALUE]", .minArgs = 1, .maxArgs = 2, .run = RunExpectPref});
}

} // namespace pv::app
