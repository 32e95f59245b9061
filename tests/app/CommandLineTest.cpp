/*
 * Checks how command-line arguments turn into an Invocation, and what a whole run of the program
 * prints and returns. The CommandLine tests stop after parsing and look at the mode, the settings,
 * the streams and the status. The Program tests go on through Program::Main and compare its exit
 * status and text. Both put a program name in front of the arguments and collect the output in
 * string streams. Three exit statuses matter here: 0 for success, 1 for a scene that fails its
 * check, 2 for a run that cannot start.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/services/DefaultServices.h"

using namespace pv::app;

namespace {
// The status starts at -1, which no test expects, so a check for 0 or 2 also proves that the
// parser wrote it.
struct Parsed {
    std::optional<Invocation> invocation;
    int status = -1;
    std::string out, err;
};

// The vector is a copy, so the insert leaves the caller's list alone: {"events"} becomes
// {"pvgame", "events"} with a count of 2. Only pointers are held, so the texts behind them must
// live until the call returns.
Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "pvgame");
    std::ostringstream out, err;
    Parsed p;
    p.invocation = CommandLine::Parse(static_cast<int>(args.size()), args.data(), out, err, p.status);
    p.out = out.str();
    p.err = err.str();
    return p;
}

// The text of the first stream comes before that of the second, whatever order they were written
// in. A test that compares the result exactly therefore also rules out stray text on either
// stream.
int RunMain(std::vector<const char*> args, std::string& out) {
    args.insert(args.begin(), "pvgame");
    std::ostringstream o, e;
    const int status = Program::Main(static_cast<int>(args.size()), args.data(), o, e);
    out = o.str() + e.str();
    return status;
}
} // namespace

TEST(CommandLine, AScriptRunWithEveryOption) {
    const Parsed p =
        Parse({"--headless",  "--script",     "walk.scn", "--data",  "d",          "--user-dir", "u",       "--scene",
               "PV_GamePlay", "--seed",       "7",        "--fps",   "30",         "--platform", "desktop", "--log-out",
               "l.txt",       "--events-out", "e.jsonl",  "--trace", "--open-urls"});
    ASSERT_TRUE(p.invocation) << p.err;
    const Invocation& inv = *p.invocation;
    EXPECT_EQ(inv.mode, AppMode::Script);
    EXPECT_EQ(inv.file, "walk.scn");
    EXPECT_TRUE(inv.headless);
    const RunSettings& s = inv.settings;
    EXPECT_EQ(s.dataDir, "d");
    EXPECT_EQ(s.userDir, "u");
    EXPECT_EQ(s.scene, "PV_GamePlay");
    EXPECT_EQ(s.seed, 7u);
    EXPECT_EQ(s.fps, 30);
    // The frame time is derived from the rate, so --fps 30 gives 1/30 s per frame.
    EXPECT_DOUBLE_EQ(s.FrameTime(), 1.0 / 30);
    EXPECT_EQ(s.platform, "desktop");
    EXPECT_EQ(s.logOut, "l.txt");
    EXPECT_EQ(s.eventsOut, "e.jsonl");
    EXPECT_TRUE(s.trace);
    EXPECT_TRUE(s.openUrls);
}

TEST(CommandLine, DefaultsAndModes) {
    const Parsed none = Parse({});
    ASSERT_TRUE(none.invocation);
    EXPECT_EQ(none.invocation->mode, AppMode::Demo);
    EXPECT_EQ(none.invocation->settings.dataDir, PVGAME_SOURCE_DIR);
    EXPECT_EQ(none.invocation->settings.userDir, pv::DefaultUserDataFolder());
    EXPECT_EQ(none.invocation->settings.fps, 60);
    EXPECT_EQ(none.invocation->settings.seed, 0u);
    // Scene and platform stay unset without their options, which differs from being set to an
    // empty text.
    EXPECT_FALSE(none.invocation->settings.scene);
    EXPECT_FALSE(none.invocation->settings.platform);

    // The words of a subcommand come first, and the shared options such as --data are still
    // accepted after them.
    const Parsed check = Parse({"scene", "check", "x.json", "--data", "d"});
    ASSERT_TRUE(check.invocation) << check.err;
    EXPECT_EQ(check.invocation->mode, AppMode::SceneCheck);
    EXPECT_EQ(check.invocation->file, "x.json");
    EXPECT_EQ(check.invocation->settings.dataDir, "d");

    const Parsed events = Parse({"events"});
    ASSERT_TRUE(events.invocation);
    EXPECT_EQ(events.invocation->mode, AppMode::Events);
}

TEST(CommandLine, BadOptionsExitWithStatusTwoAndHelpWithZero) {
    // The list covers a number out of range (0), a value that is no number, a value outside the
    // known set, an unknown option, subcommands cut short, and a device file that does not exist.
    // The last one shows that the parser itself looks at that file.
    for (std::vector<const char*> args :
         std::vector<std::vector<const char*>>{{"--fps", "0"},
                                               {"--fps", "sixty"},
                                               {"--platform", "ios"},
                                               {"--bogus"},
                                               {"scene"},
                                               {"scene", "check"},
                                               {"--device", "/nonexistent/device.json"}}) {
        const Parsed p = Parse(args);
        EXPECT_FALSE(p.invocation) << args[0];
        EXPECT_EQ(p.status, 2) << args[0];
        EXPECT_FALSE(p.err.empty()) << args[0];
    }
    // Help also yields no invocation, but with status 0 and its text on the normal stream. A
    // caller must therefore return the status and not take a missing invocation for an error.
    const Parsed help = Parse({"--help"});
    EXPECT_FALSE(help.invocation);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST(Program, SceneCheckPrintsOkOrTheOneErrorLine) {
    std::string out;
    EXPECT_EQ(RunMain({"scene", "check", PVGAME_TEST_DIR "/scenarios/scenes/Probe.json"}, out), 0);
    EXPECT_EQ(out, "ok\n");
    EXPECT_EQ(RunMain({"scene", "check", PVGAME_TEST_DIR "/platform/engine/scene/fixtures/scenes/Broken.json"}, out),
              1);
    // One newline means one line, so a broken scene is reported once and without a trailing
    // summary.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("Broken.json"), std::string::npos) << out;
}

// A script that cannot be read is an unusable run (exit 2), never an empty script that passes.
TEST(Program, AScriptThatCannotBeReadExitsWithStatusTwo) {
    const std::string user = ::testing::TempDir() + "/pvgame-unreadable-script";
    const std::string folder = PVGAME_TEST_DIR "/scenarios";
    const std::string missing = PVGAME_TEST_DIR "/scenarios/no-such-script.scn";
    // Each pair holds a script path and the complete output expected for it. A folder gets its own
    // wording, because it exists and yet cannot be read as a script.
    const std::pair<std::string, std::string> cases[] = {
        {folder, folder + ": cannot be read (a folder)\n"},
        {missing, missing + ": cannot be read\n"},
    };
    for (const auto& [script, message] : cases) {
        std::string out;
        EXPECT_EQ(
            RunMain({"--headless", "--script", script.c_str(), "--data", folder.c_str(), "--user-dir", user.c_str()},
                    out),
            2);
        // Equality, not a search, shows that nothing was printed before the refusal, such as the
        // start of a demo.
        EXPECT_EQ(out, message);
    }
}

TEST(Program, EventsPrintsTheTableOfTheUserFolder) {
    std::string out;
    const std::string user = ::testing::TempDir() + "/pvgame-events-none";
    EXPECT_EQ(RunMain({"events", "--user-dir", user.c_str()}, out), 0);
    EXPECT_NE(out.find("no analytics events"), std::string::npos);
}

TEST(Program, TheDemoPlaysTheStartSceneAndPrintsWhatHappened) {
    std::string out;
    const std::string user = ::testing::TempDir() + "/pvgame-demo";
    EXPECT_EQ(RunMain({"--data", PVGAME_TEST_DIR "/scenarios", "--user-dir", user.c_str(), "--fps", "10"}, out), 0);
    // Five simulated seconds at 10 fps make the 50 frames of the last line. The text is compared
    // whole, so any line added to the demo's output has to be added here too.
    EXPECT_EQ(out, "pvgame: headless demo, 5 s of simulated time at 10 fps\n"
                   "scene: Probe (build index 0)\n"
                   "[frame 1] info: Probe started: Probe\n"
                   "pvgame: ran 50 frames\n");
}

TEST(CommandLine, ThePlayersOptions) {
    const Parsed p = Parse({"--frames", "120", "--screenshot", "f.png", "--record", "r.scn", "--overview", "4",
                            "--timings", "t.json", "--fast", "--width", "800", "--height", "600"});
    ASSERT_TRUE(p.invocation) << p.err;
    const PlayerRequest& player = p.invocation->player;
    EXPECT_EQ(player.frames, 120);
    EXPECT_EQ(player.screenshot, "f.png");
    EXPECT_EQ(player.record, "r.scn");
    EXPECT_EQ(player.overview, 4);
    EXPECT_EQ(player.timings, "t.json");
    EXPECT_TRUE(player.fast);
    EXPECT_EQ(player.width, 800);
    EXPECT_EQ(player.height, 600);
    EXPECT_TRUE(player.NeedsWindow());
    // A limit on frames alone can be met without a display, unlike the full set of options above.
    EXPECT_FALSE(Parse({"--frames", "5"}).invocation->player.NeedsWindow()) << "--frames also bounds the headless demo";
    // Option and value are joined by an equals sign, so each case is a single argument and -1
    // cannot be read as an option of its own.
    for (const char* bad : {"--width=10", "--frames=-1", "--overview=x"}) {
        const Parsed b = Parse({bad});
        EXPECT_FALSE(b.invocation) << bad;
        EXPECT_EQ(b.status, 2) << bad;
    }
}

TEST(Program, WithoutAWindowThePlayersPicturesAreRefusedAndFramesBoundTheDemo) {
    std::string out;
    const std::string user = ::testing::TempDir() + "/pvgame-demo-frames";
    EXPECT_EQ(RunMain({"--screenshot", "x.png", "--user-dir", user.c_str()}, out), 2);
    // The message lists the four options together although only --screenshot was given.
    EXPECT_EQ(out, "--screenshot, --record, --overview and --timings need a window: no display here\n");
    EXPECT_EQ(
        RunMain({"--data", PVGAME_TEST_DIR "/scenarios", "--user-dir", user.c_str(), "--fps", "10", "--frames", "3"},
                out),
        0);
    // Three frames at 10 fps last 3 / 10 = 0.3 s, so --frames replaces the demo's usual 5 s.
    EXPECT_NE(out.find("0.3 s of simulated time"), std::string::npos) << out;
    EXPECT_NE(out.find("ran 3 frames"), std::string::npos) << out;
}
