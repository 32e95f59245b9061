/*
 * Runs short scripts through HeadlessRunner and checks the exit status, the exact error text and
 * the number of frames that ran. A script is parsed as a whole first; its commands then run in
 * order until one fails or cannot be carried out. The start scene is created only when frames
 * first run, so the order of the lines decides what a check can see. Most tests need just the
 * outcome and use RunScript, while those that look at the engine or its clock keep a runner of
 * their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/HeadlessRunner.h"
#include "app/scenario/ScenarioContext.h"
#include "platform/engine/Engine.h"
#include "platform/services/AnalyticsService.h"

using namespace pv;
using namespace pv::app;

namespace {
// Works only inside a running test, since it asks for the current test's name. Each call in one
// test names the same folder and deletes it, so call it before putting files there. The folder is
// not created again here.
RunSettings FixtureSettings() {
    RunSettings settings;
    settings.dataDir = PVGAME_TEST_DIR "/scenarios";
    // One folder per test and process: CTest runs the tests of this file in parallel processes,
    // and other checkouts on the machine may run them at the same time.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string folder = "pvgame-runner-" + test + "-" + std::to_string(::getpid());
    settings.userDir = (std::filesystem::path(::testing::TempDir()) / folder).string();
    std::filesystem::remove_all(settings.userDir);
    return settings;
}

// What remains of a run once its runner is gone: the status and the collected error text.
struct Outcome {
    ExitStatus status;
    std::string err;
};

// The default argument is evaluated at each call, so every run without settings starts with an
// empty user folder. The runner is destroyed on return, so callers read the files it wrote only
// after it has ended. The name t.scn serves as the label in messages; the script itself comes from
// the text.
Outcome RunScript(const std::string& script, RunSettings settings = FixtureSettings()) {
    std::ostringstream err;
    HeadlessRunner runner(std::move(settings), err);
    const ExitStatus status = runner.RunText(script, "t.scn");
    return {status, err.str()};
}
} // namespace

TEST(HeadlessRunner, ExitStatusAndMessageOfEachKindOfEnding) {
    struct Case {
        const char* script;
        ExitStatus status;
        const char* err;
    };
    // An expectation that is not met gives kExitFailed, a line that cannot be understood gives
    // kExitUnusable. Lines count from 1, so a check after "frames 1" is reported as t.scn:2. The
    // two until-scene cases differ: Second is in the build list but does not come within 0.5 s,
    // while Credits is not in the list, so the message speaks of no time limit.
    const Case cases[] = {
        {"frames 1\nexpect scene Probe\nexpect scene 0\nexpect field Probe ScenarioProbe.count 0", kExitPassed, ""},
        {"frames 1\nexpect field Probe ScenarioProbe.count 3", kExitFailed,
         "t.scn:2: expected Probe ScenarioProbe.count 3, found 0\n"},
        {"frames 1\nexpect field Probe ScenarioProbe.text bye", kExitFailed,
         "t.scn:2: expected Probe ScenarioProbe.text bye, found \"hello\"\n"},
        {"frames 1\nexpect field Nobody ScenarioProbe.count 0", kExitFailed,
         "t.scn:2: expected Nobody ScenarioProbe.count 0, found no object Nobody\n"},
        {"frames 1\nexpect field Buddy ScenarioProbe.count 0", kExitFailed,
         "t.scn:2: expected Buddy ScenarioProbe.count 0, found no ScenarioProbe on 'Buddy'\n"},
        {"frames 1\nexpect scene Second", kExitFailed, "t.scn:2: expected scene Second, found 'Probe' (index 0)\n"},
        {"frames 1\nfrobnicate", kExitUnusable, "t.scn:2: unknown command 'frobnicate'\n"},
        {"frames 1\nexpect pref level 3", kExitFailed, "t.scn:2: expected pref level 3, found none\n"},
        {"until-scene Second 0.5", kExitFailed,
         "t.scn:1: expected scene Second within 0.5 s, found 'Probe' (index 0)\n"},
        {"until-scene Credits", kExitFailed, "t.scn:1: expected a scene Credits in the build list, found none\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunScript(c.script);
        EXPECT_EQ(outcome.status, c.status) << c.script;
        EXPECT_EQ(outcome.err, c.err) << c.script;
    }
}

TEST(HeadlessRunner, ACommandWithoutItsPieceParsesAndStopsTheRunWhenReached) {
    std::ostringstream err;
    HeadlessRunner runner(FixtureSettings(), err);
    // Only the name and the argument limits are given, with nothing to carry the command out. That
    // is enough for parsing, but not for running it.
    runner.Commands().Add({.name = "teleport", .usage = "teleport TARGET", .minArgs = 1, .maxArgs = 1});
    // Two arguments exceed maxArgs = 1, so this is a usage error and not yet the "not available"
    // one.
    EXPECT_EQ(runner.RunText("teleport Probe Buddy", "t.scn"), kExitUnusable);
    EXPECT_EQ(err.str(), "t.scn:1: usage: teleport TARGET\n");
    // The runner keeps writing to the same stream, so it is emptied to compare the second message
    // alone.
    err.str("");
    EXPECT_EQ(runner.RunText("frames 2\nteleport Probe\nframes 5", "t.scn"), kExitUnusable);
    EXPECT_EQ(err.str(), "t.scn:2: not available: teleport\n");
    // The two frames before the command ran and the five after it did not, so the run stopped
    // exactly there.
    EXPECT_EQ(runner.GetEngine().GetClock().FrameCount(), 2u);
}

TEST(HeadlessRunner, ABadLineStopsTheRunBeforeAnythingRuns) {
    std::ostringstream err;
    HeadlessRunner runner(FixtureSettings(), err);
    EXPECT_EQ(runner.RunText("frames 10\nframes x", "t.scn"), kExitUnusable);
    EXPECT_EQ(runner.GetEngine().GetClock().FrameCount(), 0u);
}

// Values beyond a 64-bit integer, infinite ones too, are shown in messages as they are: a found
// field and an argument an operation cannot take. An infinite value matches no finite number.
TEST(HeadlessRunner, MessagesShowNumbersOfAnySize) {
    struct Case {
        const char* script;
        const char* err;
    };
    // The results are those of a 32-bit float. 1e30 is stored as the nearest float and shown with
    // its full digits. 3e38 doubled passes the largest float, about 3.4e38, and becomes inf. 1e38
    // is refused by Increment, and the message shows the rounded value 9.999999680285692e+37.
    const Case cases[] = {
        {"frames 1\nset Probe ScenarioProbe.value 1e30\nexpect field Probe ScenarioProbe.value 0",
         "t.scn:3: expected Probe ScenarioProbe.value 0, found 1.0000000150474662e+30\n"},
        {"frames 1\ncall Probe ScenarioProbe.Add 3e38\ncall Probe ScenarioProbe.Scale 2\nexpect field Probe "
         "ScenarioProbe.value 0",
         "t.scn:4: expected Probe ScenarioProbe.value 0, found inf\n"},
        {"frames 1\ncall Probe ScenarioProbe.Increment 1e38",
         "t.scn:2: ScenarioProbe.Increment cannot take float 9.999999680285692e+37\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(RunScript(c.script).err, c.err) << c.script;
}

// Texts of the script and the scene reach a message quoted, with control characters escaped: one
// error is one line, a terminal escape code is shown, not sent, and a NUL byte does not cut it short.
TEST(HeadlessRunner, OneErrorIsOneLine) {
    using namespace std::string_literals;
    // These are std::string and not const char*, because the NUL case needs its length: a plain
    // pointer would end at the zero byte.
    struct Case {
        std::string script;
        std::string err;
    };
    // The expected texts are raw literals, so a backslash in them is a character the message must
    // really contain. In the scripts a hex escape such as \x1b takes in every hex digit that
    // follows, so keep a character like [ right behind it.
    const Case cases[] = {
        {"frames 1\nexpect active \"a\\nb\" true", R"(t.scn:2: expected an object a\nb, found none)"},
        {"frames 1\nfrob\x1b[2Jnicate", R"(t.scn:2: unknown command 'frob\x1b[2Jnicate')"},
        {"frames 1\nfrob\0nicate"s, R"(t.scn:2: unknown command 'frob\x00nicate')"},
        {"frames 1\nexpect log \"a\\nb\"", R"(t.scn:2: expected a log line containing "a\nb", found none)"},
        {"frames 1\ncall Probe ScenarioProbe.Say \"two\\nlines\"\nexpect no-log two",
         R"(t.scn:3: expected no log line containing "two", found "Probe says: two\nlines")"},
        {"frames 1\nset Probe ScenarioProbe.text \"\x1b[31m\\\"red\\\"\"\nexpect field Probe ScenarioProbe.text x",
         R"(t.scn:3: expected Probe ScenarioProbe.text x, found "\x1b[31m\"red\"")"},
        {"key \"Esc\\ncape\"", R"(t.scn:1: key: unknown key 'Esc\ncape' (see docs/input.md))"},
        {"pref-set k string \"x\\ny\"\nexpect pref k z", R"(t.scn:2: expected pref k z, found string "x\ny")"},
        {"frames 1\nexpect field \"Pro\\nbe\" ScenarioProbe.count 1",
         R"(t.scn:2: expected Pro\nbe ScenarioProbe.count 1, found no object Pro\nbe)"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunScript(c.script);
        // The table leaves out the closing newline, which each message must have, so it is added
        // for the comparison.
        EXPECT_EQ(outcome.err, c.err + "\n");
        const std::string line = outcome.err.substr(0, outcome.err.size() - 1);
        // The test for ch >= 0 is needed where char is signed: bytes from 0x80 up, as in UTF-8
        // text, are negative there and would wrongly count as control characters.
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char ch) { return ch >= 0 && ch < 0x20; })) << line;
    }
}

TEST(HeadlessRunner, LinesBeforeTheFirstFramesRunBeforeTheSceneIsCreated) {
    // The start scene's probe logs when it starts; before any frame there is no scene at all.
    const Outcome outcome = RunScript("expect field Probe ScenarioProbe.count 0\nframes 1");
    EXPECT_EQ(outcome.status, kExitFailed);
    EXPECT_EQ(outcome.err, "t.scn:1: expected Probe ScenarioProbe.count 0, found no object Probe\n");
}

TEST(HeadlessRunner, WaitRunsWholeFramesOfUnscaledTime) {
    std::ostringstream err;
    RunSettings settings = FixtureSettings();
    // At 50 fps a frame lasts 0.02 s. Waiting 0.5 s takes 25 frames, and 0.01 s is rounded up to
    // one whole frame.
    settings.fps = 50;
    HeadlessRunner runner(settings, err);
    // With a time scale of 0 the game clock stands still, so a wait measured in scaled time would
    // never end.
    ASSERT_EQ(runner.RunText("frames 1\ncall Probe ScenarioProbe.SetTimeScale 0\nwait 0.5\nwait 0.01", "t.scn"),
              kExitPassed)
        << err.str();
    EXPECT_EQ(runner.GetEngine().GetClock().FrameCount(), 1u + 25u + 1u);
    EXPECT_NEAR(runner.GetEngine().GetClock().Time(), 0.02, 1e-9); // only the first frame was scaled
}

TEST(HeadlessRunner, StartsAtTheSceneTheOptionsName) {
    RunSettings settings = FixtureSettings();
    settings.scene = "Second";
    // The settings are passed as a copy, so they can be changed and used again below.
    EXPECT_EQ(RunScript("frames 1\nexpect scene Second\nexpect field SecondMarker ScenarioProbe.text second", settings)
                  .status,
              kExitPassed);
    settings.scene = "Nowhere";
    const Outcome missing = RunScript("frames 1", settings);
    EXPECT_EQ(missing.status, kExitUnusable);
    EXPECT_EQ(missing.err, "t.scn:1: start scene 'Nowhere': no scene 'Nowhere' in the build list\n");
}

TEST(HeadlessRunner, AMissingBuildListIsUnusable) {
    RunSettings settings = FixtureSettings();
    settings.dataDir = "/nonexistent-pvgame-data";
    const Outcome outcome = RunScript("frames 1", settings);
    EXPECT_EQ(outcome.status, kExitUnusable);
    // This message names the file without a script line, as the fault lies in the data folder and
    // not in the script.
    EXPECT_EQ(outcome.err, "/nonexistent-pvgame-data/scenes/build.json: cannot be read\n");
}

TEST(HeadlessRunner, ALogFileThatCannotBeWrittenIsUnusable) {
    RunSettings settings = FixtureSettings();
    std::filesystem::create_directories(settings.userDir);
    // A plain file where a folder is needed makes the path impossible to open for any user, which
    // missing write permission would not do for root. The temporary stream closes at the end of
    // the statement.
    std::ofstream(settings.userDir + "/plain-file") << "not a folder";
    settings.logOut = settings.userDir + "/plain-file/run.log";
    const Outcome outcome = RunScript("frames 1", settings);
    EXPECT_EQ(outcome.status, kExitUnusable);
    // A find that may only match at position 0 is a test for a prefix. The reason in parentheses
    // is left open.
    EXPECT_EQ(outcome.err.rfind(*settings.logOut + ": cannot be written (", 0), 0u) << outcome.err;
}

TEST(HeadlessRunner, WritesTheLogAndTracesCommands) {
    RunSettings settings = FixtureSettings();
    // The fixture settings deleted the folder, so it is made again before the log is opened in it.
    std::filesystem::create_directories(settings.userDir);
    settings.logOut = settings.userDir + "/run.log";
    settings.trace = true;
    const Outcome outcome = RunScript("frames 2\ncall Probe ScenarioProbe.Say \"two frames in\"", settings);
    ASSERT_EQ(outcome.status, kExitPassed) << outcome.err;
    // The number in brackets is the frame count before the command runs: 0 for the first line, 2
    // after its two frames.
    EXPECT_EQ(outcome.err,
              "[frame 0] t.scn:1: frames 2\n[frame 2] t.scn:2: call Probe ScenarioProbe.Say \"two frames in\"\n");
    std::ifstream log(*settings.logOut);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("[info] Probe started: Probe"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("[info] Probe says: two frames in"), std::string::npos) << text.str();
}

TEST(HeadlessRunner, AfterQuitNoFrameRunsButChecksStillDo) {
    std::ostringstream err;
    HeadlessRunner runner(FixtureSettings(), err);
    const ExitStatus status =
        runner.RunText("frames 3\nquit\nframes 100\nexpect field Probe ScenarioProbe.framesSeen 4\n"
                       "until-scene Second 5",
                       "t.scn");
    EXPECT_EQ(status, kExitFailed);
    EXPECT_EQ(err.str(), "t.scn:5: expected scene Second within 5 s, found 'Probe' (index 0)\n");
    EXPECT_EQ(runner.GetEngine().GetClock().FrameCount(), 4u);
}

TEST(HeadlessRunner, AnalyticsChecksLookAfterTheMarkAndTheEventsAreWrittenOut) {
    RunSettings settings = FixtureSettings();
    settings.eventsOut = settings.userDir + "/events-out.jsonl";
    std::ostringstream err;
    HeadlessRunner runner(settings, err);
    // Preparing by hand makes the services available before the script starts, so the test can log
    // events of its own. The later RunText goes on with the same engine.
    ASSERT_TRUE(runner.Prepare());
    auto* analytics = runner.GetEngine().Service<AnalyticsService>();
    ASSERT_NE(analytics, nullptr);
    analytics->LogEvent("level_started_Play _MainMenu");
    analytics->LogEvent("menu_opened");
    // After the mark the earlier events no longer count: no-event passes, "expect events" without
    // names matches the empty list, and the last line fails with [].
    EXPECT_EQ(runner.RunText("expect event menu_opened\nexpect events \"level_started_Play _MainMenu\" menu_opened\n"
                             "mark\nexpect no-event menu_opened\nexpect events\nexpect event menu_opened",
                             "t.scn"),
              kExitFailed);
    EXPECT_EQ(err.str(), "t.scn:6: expected event menu_opened, found []\n");
    std::ifstream written(*settings.eventsOut);
    std::string first;
    std::getline(written, first);
    // The file is written although the run failed, and the mark does not shorten it: the first
    // line is still event 1, logged at frame 0 before any frame ran.
    EXPECT_EQ(first, R"({"frame":0,"name":"level_started_Play _MainMenu","seq":1,"time":0.0})");
}
