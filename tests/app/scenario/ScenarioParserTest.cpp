/*
 * Tests the step from script text to a list of checked steps. The parser gets the registered
 * commands and the engine's classes, so it can refuse unknown commands, wrong arguments, missing
 * fields and values of the wrong type before anything runs. Each error names the script and the
 * line. Most cases are tables of a script and its exact message, which ErrorOf fetches by parsing
 * and catching the error.
 */
#include <gtest/gtest.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/Register.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioProbe.h"
#include "platform/engine/Engine.h"

using namespace pv;
using namespace pv::app;

namespace {
// Commands and classes must both be registered before the first Parse, or valid lines would fail
// as unknown commands or unknown component classes. No object is created, so whatever the tests
// learn about Probe comes from its class alone.
struct ParserFixture : ::testing::Test {
    ParserFixture() {
        ScenarioCommands::RegisterAll(commands);
        RegisterScenarioClasses(engine.Classes());
    }
    ScenarioScript Parse(const std::string& text) {
        // Each call uses a new parser, so one case cannot affect the next. The name given here is
        // the "t.scn" that opens the expected messages.
        return ScenarioParser(commands, engine.Classes()).Parse(text, "t.scn");
    }
    // Returns the parser's message, or "no error" if the text was accepted. No table expects that
    // text, so a script accepted by mistake shows up as a plain mismatch.
    std::string ErrorOf(const std::string& text) {
        try {
            Parse(text);
        } catch (const ScenarioError& e) {
            // Checked here so that the status is covered for every refused script in the tables.
            // It has to be an EXPECT: GoogleTest's ASSERT macros return without a value and do not
            // compile in a function that returns a string.
            EXPECT_EQ(e.Status(), kExitUnusable);
            return e.what();
        }
        return "no error";
    }
    Engine engine;
    CommandRegistry commands;
};
} // namespace

TEST_F(ParserFixture, KeepsLineNumbersAndTwoWordCommands) {
    // The text mixes a comment line, an empty line, a Windows line end and a trailing comment, and
    // only two of its four lines become steps.
    const ScenarioScript script = Parse("# start\n\nframes 3\r\nexpect field Probe ScenarioProbe.count 2  # two\n");
    ASSERT_EQ(script.Steps().size(), 2u);
    const ScenarioLine& expect = script.Steps()[1].line;
    EXPECT_EQ(expect.number, 4);
    EXPECT_EQ(expect.command, "expect field");
    // Both words of "expect field" belong to the command. That leaves three arguments, Probe,
    // ScenarioProbe.count and 2, counted from 0.
    ASSERT_EQ(expect.Count(), 3u);
    EXPECT_EQ(expect.Arg(1).text, "ScenarioProbe.count");
    // The carriage return before the line break is not part of the kept source.
    EXPECT_EQ(script.Steps()[0].line.source, "frames 3");
}

TEST_F(ParserFixture, NamesTheLineAndWhatIsWrong) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Object names such as Probe are not looked up when parsing, as no such object exists here;
    // what is checked is the class, the field or operation, and the value's type. For a target
    // like %ScenarioProbe.count the field must also hold objects, and an array needs an index. In
    // the first script the bad command is on the second line, so its message says t.scn:2.
    const Case cases[] = {
        {"frames 1\nfly away", "t.scn:2: unknown command 'fly'"},
        {"expect weather sunny", "t.scn:1: unknown command 'expect weather'"},
        {"expect", "t.scn:1: 'expect' needs a kind (see docs/scenario.md)"},
        {"frames", "t.scn:1: usage: frames N"},
        {"frames 2 3", "t.scn:1: usage: frames N"},
        {"frames 1.5", "t.scn:1: frames: N must be a whole number from 0 to 1000000000, got 1.5"},
        {"wait soon", "t.scn:1: wait: SECONDS must be a number of seconds from 0 to 1000000, got \"soon\""},
        {"until-scene Menu later",
         "t.scn:1: until-scene: MAX must be a number of seconds from 0 to 1000000, got \"later\""},
        {"call Probe Nothing.Increment", "t.scn:1: 'Nothing.Increment': no component class Nothing"},
        {"call Probe ScenarioProbe.Jump", "t.scn:1: ScenarioProbe has no operation Jump"},
        {"call Probe ScenarioProbe.Increment 3", "t.scn:1: ScenarioProbe.Increment cannot take int 3"},
        {"call Probe ScenarioProbe.Add \"x\"", "t.scn:1: ScenarioProbe.Add cannot take text \"x\""},
        {"call Probe ScenarioProbe", "t.scn:1: 'ScenarioProbe': expected Class.operation"},
        {"expect field Probe ScenarioProbe.speed 1",
         "t.scn:1: 'ScenarioProbe.speed': ScenarioProbe has no field speed"},
        {"expect field Probe ScenarioProbe.count many",
         "t.scn:1: 'many' does not fit a field of type int (expected a number)"},
        {"set Probe ScenarioProbe.count 1.5",
         "t.scn:1: '1.5' does not fit a field of type int (expected a whole number)"},
        {"set Probe ScenarioProbe.mode Sleeping",
         "t.scn:1: 'Sleeping' does not fit a field of type ProbeMode (expected Idle (0), Busy (1), Done (2))"},
        {"set Probe ScenarioProbe.flag 1", "t.scn:1: '1' does not fit a field of type bool (expected true or false)"},
        {"set static ScenarioProbe.count 1", "t.scn:1: 'ScenarioProbe.count': ScenarioProbe has no static count"},
        {"expect field %Nope ScenarioProbe.count 1", "t.scn:1: target '%Nope': no component class Nope"},
        {"expect field %ScenarioProbe.partners ScenarioProbe.count 1",
         "t.scn:1: target '%ScenarioProbe.partners': partners is an array; name an element (partners[0])"},
        {"expect field %ScenarioProbe.count ScenarioProbe.count 1",
         "t.scn:1: target '%ScenarioProbe.count': count does not hold objects (int)"},
        {"expect active @Player[x] true", "t.scn:1: target '@Player[x]': the index must be a whole number from 0"},
        {"expect active Probe yes", "t.scn:1: expect active: the flag must be true or false, got \"yes\""},
        {"pointer 10 20 sideways", "t.scn:1: pointer: the button state must be down or up, got \"sideways\""},
        {"pref-set level float 2", "t.scn:1: pref-set: the type must be int or string, got \"float\""},
        {"push sender maybe", "t.scn:1: push: the kind must be opened or received, got \"maybe\""},
        {"expect log \"open", "t.scn:1: missing closing quote"},
        {"\"frames\" 3", "t.scn:1: a line starts with a command, not a quoted text"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.script), c.message) << c.script;
}

// A time beyond the limit would overflow the frame or step count it becomes; every command that
// takes a time or a frame count refuses it when the script is parsed, and names the limit.
TEST_F(ParserFixture, TimesAndFrameCountsStayInRange) {
    // The two constants hold the shared part of the messages; each case adds the argument's name
    // in front, where it varies, and the refused word behind.
    const std::string seconds = "must be a number of seconds from 0 to 1000000, got ";
    const std::string frames = "frames: N must be a whole number from 0 to 1000000000, got ";
    struct Case {
        std::string script;
        std::string message;
    };
    // These numbers get past the lexer, so the range check must catch them: 3e38 still fits a
    // float, 1000000001 still fits an int, and 1000000.5 is exact as a float and just above the
    // limit. "inf" and "nan" are not numbers to the lexer, which is why their messages show them
    // in quotes.
    const Case cases[] = {
        {"wait 1e30", "wait: SECONDS " + seconds + "1e30"},
        {"wait 1000000.5", "wait: SECONDS " + seconds + "1000000.5"},
        {"wait -0.5", "wait: SECONDS " + seconds + "-0.5"},
        {"wait inf", "wait: SECONDS " + seconds + "\"inf\""},
        {"wait nan", "wait: SECONDS " + seconds + "\"nan\""},
        {"frames 1000000001", frames + "1000000001"},
        {"frames -1", frames + "-1"},
        {"until-scene Second 1e30", "until-scene: MAX " + seconds + "1e30"},
        {"until-log ready 2e17", "until-log: MAX " + seconds + "2e17"},
        {"until-field Probe ScenarioProbe.count 1 1e20", "until-field: MAX " + seconds + "1e20"},
        {"hold w 1e30", "hold: SECONDS " + seconds + "1e30"},
        {"hold w -1", "hold: SECONDS " + seconds + "-1"},
        {"touch-hold Probe 1e30", "touch-hold: SECONDS " + seconds + "1e30"},
        {"touch-hold Probe Buddy 3e38", "touch-hold: SECONDS " + seconds + "3e38"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.script), "t.scn:1: " + c.message) << c.script;
    // The limits themselves are times a script may ask for.
    EXPECT_NO_THROW(Parse("wait 1000000\nframes 1000000000\nuntil-scene Second 1000000\nhold w 0\n"
                          "touch-hold Probe 1e6\nuntil-log ready 0"));
}

TEST_F(ParserFixture, AnIntegerLiteralReachesAFloatOnlyOperation) {
    // Scripts have no way to mark a literal as a float other than a dot or an exponent, so a plain
    // 2 must be accepted where an operation wants a float. Add is tried with both 2 and 2.5, since
    // it must take either form. Only the parse is tested; no operation is called.
    EXPECT_NO_THROW(
        Parse("call Probe ScenarioProbe.Scale 2\ncall Probe ScenarioProbe.Add 2\ncall Probe ScenarioProbe.Add 2.5"));
}
