/*
 * Declares the script commands for input, physics, damage, stored preferences, ads and URLs, with
 * their usage lines and argument limits. Where the count alone is not enough, a parse check looks
 * at single arguments by index. The parser tests the count before it calls such a check, so
 * required arguments are there, and optional ones are guarded by Has or Count. For two-word names
 * the index starts after both words: in "expect pref KEY" the key is argument 0.
 */
#include "app/scenario/ServiceCommands.h"

#include <limits>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/Target.h"

namespace pv::app {

namespace {
// The lowest finite double, passed as the lower limit where negative numbers are allowed.
// numeric_limits<double>::min() would not do, as it is the smallest positive normal value.
constexpr double kAnyNumber = -std::numeric_limits<double>::max();

void CheckTarget(const ScenarioLine& line, const ClassDB& classes, std::size_t i) {
    Target::Parse(line.Arg(i).text).Check(classes);
}

void CheckPointer(const ScenarioLine& line, const ClassDB&) {
    LineCheck::Number(line, 0, "X", kAnyNumber);
    LineCheck::Number(line, 1, "Y", kAnyNumber);
    if (line.Has(2)) LineCheck::OneOf(line, 2, "the button state", {"down", "up"});
}

void CheckTouchHold(const ScenarioLine& line, const ClassDB& classes) {
    CheckTarget(line, classes, 0);
    // The optional OTHER sits in the middle, so SECONDS is found from the end: with two arguments
    // it is argument 1, with three it is argument 2 and argument 1 is a second target.
    if (line.Count() == 3) CheckTarget(line, classes, 1);
    LineCheck::Number(line, line.Count() - 1, "SECONDS");
}

void CheckPrefSet(const ScenarioLine& line, const ClassDB&) {
    LineCheck::OneOf(line, 1, "the type", {"int", "string"});
    // OneOf has left only int and string. A string takes any VALUE; an int may be negative, and
    // for an integer type min() is the lowest value.
    if (line.Arg(1).text == "int") LineCheck::Int(line, 2, "VALUE", std::numeric_limits<int>::min());
}
} // namespace

void ServiceCommands::Register(CommandRegistry& commands) {
    // Input.
    commands.Add({.name = "key", .usage = "key NAME", .minArgs = 1, .maxArgs = 1});
    // Only the seconds are checked while parsing; the key name is taken as it is.
    commands.Add({.name = "hold", .usage = "hold NAME SECONDS", .minArgs = 2, .maxArgs = 2,
                  .parse = [](const ScenarioLine& l, const ClassDB&) { LineCheck::Number(l, 1, "SECONDS"); }});
    commands.Add({.name = "pointer", .usage = "pointer X Y [down|up]", .minArgs = 2, .maxArgs = 3, .parse = CheckPointer});
    commands.Add({.name = "look", .usage = "look DX DY", .minArgs = 2, .maxArgs = 2,
                  .parse =
                      [](const ScenarioLine& l, const ClassDB&) {
                          // Movement can go either way on both axes, hence the open lower limit.
                          LineCheck::Number(l, 0, "DX", kAnyNumber);
                          LineCheck::Number(l, 1, "DY", kAnyNumber);
                      }});
    // Physics.
    commands.Add({.name = "touch", .usage = "touch TARGET [OTHER]", .minArgs = 1, .maxArgs = 2,
                  .parse =
                      [](const ScenarioLine& l, const ClassDB& c) {
                          // Count is 1 or 2 here, so the loop covers TARGET and, if given, OTHER.
                          for (std::size_t i = 0; i < l.Count(); ++i) CheckTarget(l, c, i);
                      }});
    commands.Add({.name = "touch-hold", .usage = "touch-hold TARGET [OTHER] SECONDS", .minArgs = 2, .maxArgs = 3,
                  .parse = CheckTouchHold});
    // The character kit.
    commands.Add({.name = "damage", .usage = "damage TARGET N", .minArgs = 2, .maxArgs = 2,
                  .parse =
                      [](const ScenarioLine& l, const ClassDB& c) {
                          CheckTarget(l, c, 0);
                          LineCheck::Number(l, 1, "N");
                      }});
    // The key-value store.
    commands.Add({.name = "pref-set", .usage = "pref-set KEY int|string VALUE", .minArgs = 3, .maxArgs = 3,
                  .parse = CheckPrefSet});
    commands.Add({.name = "expect pref", .usage = "expect pref KEY [VALUE]", .minArgs = 1, .maxArgs = 2});
    // The ad-mediation service.
    commands.Add({.name = "expect ad", .usage = "expect ad CALL [ARG ...]", .minArgs = 1, .maxArgs = kAnyCount});
    // Accepts an empty list of calls, whereas "expect ad" needs at least the CALL.
    commands.Add({.name = "expect ads", .usage = "expect ads CALL ...", .minArgs = 0, .maxArgs = kAnyCount});
    // URL opening.
    commands.Add({.name = "expect url", .usage = "expect url URL", .minArgs = 1, .maxArgs = 1});
    commands.Add({.name = "expect no-url", .usage = "expect no-url URL", .minArgs = 1, .maxArgs = 1});
}

} // namespace pv::app
