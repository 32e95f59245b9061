#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "platform/engine/Engine.h"
#include "tests/support/TempFolder.h"

using namespace pv;
using namespace pv::app;

namespace {
// A user folder of its own for each run (TempFolder), so that runs elsewhere on the machine
// cannot meet it.
RunSettings FixtureSettings(const test::TempFolder& userFolder) {
    RunSettings settings;
    settings.dataDir = PVGAME_TEST_DIR "/scenarios";
    settings.userDir = userFolder.Path().string();
    return settings;
}

struct Case {
    const char* script;
    ExitStatus status;
    const char* err;
};

void ExpectOutcomes(std::span<const Case> cases) {
    for (const Case& c : cases) {
        const test::TempFolder userFolder("play");
        std::ostringstream err;
        HeadlessRunner runner(FixtureSettings(userFolder), err);
        EXPECT_EQ(runner.RunText(c.script, "t.scn"), c.status) << c.script;
        EXPECT_EQ(err.str(), std::string(c.err) + "\n") << c.script;
    }
}
} // namespace

TEST(PlayCommands, BadLinesStopTheScriptBeforeItRuns) {
    const Case cases[] = {
        {"walk-to", kExitUnusable, "t.scn:1: usage: walk-to TARGET [MAX]"},
        {"shoot Dummy 5 6", kExitUnusable, "t.scn:1: usage: shoot TARGET [MAX]"},
        {"load PlayGround\nwalk-to Post -1", kExitUnusable,
         "t.scn:2: walk-to: MAX must be a number of seconds from 0 to 1000000, got -1"},
        {"load PlayGround\nshoot Dummy 2e6", kExitUnusable,
         "t.scn:2: shoot: MAX must be a number of seconds from 0 to 1000000, got 2e6"},
        {"load PlayGround\nshoot Dummy soon", kExitUnusable,
         "t.scn:2: shoot: MAX must be a number of seconds from 0 to 1000000, got \"soon\""},
        {"load PlayGround\nwalk-to %Nothing", kExitUnusable, "t.scn:2: target '%Nothing': no component class Nothing"},
    };
    ExpectOutcomes(cases);
}

// What stops a player from playing is said at once, in one line.
TEST(PlayCommands, APlayerThatCannotPlayFailsTheLine) {
    const Case cases[] = {
        // The probe scene's "Player" is a bare probe.
        {"frames 1\nwalk-to Buddy", kExitFailed,
         "t.scn:2: expected an active object tagged Player with a PlayerController, found none"},
        // The combat fixture's player is driven through its fields, not by the controls.
        {"load CombatGamePlay\nframes 1\nshoot Tank", kExitFailed,
         "t.scn:3: expected a player that reads the controls, found PlayerController.useInput false on 'Player'"},
        {"load PlayGround\nframes 1\nwalk-to Nobody", kExitFailed, "t.scn:3: expected an object Nobody, found none"},
        {"load PlayGround\nframes 1\ndamage \"First Person Controller\" 500\nwalk-to Post", kExitFailed,
         "t.scn:4: walk-to Post: the player died at (0, 0, 0), 7.2 m from the target"},
        {"load PlayGround\nframes 1\ndamage \"First Person Controller\" 500\nshoot Dummy", kExitFailed,
         "t.scn:4: shoot Dummy: the player died (health 100 of 100)"},
        {"load PlayGround\nframes 1\ncall \"First Person Controller\" CharacterMotor.SelectWeapon 0\nshoot Dummy",
         kExitFailed, "t.scn:4: shoot Dummy: the player has no gun in hand"},
        // After the game has quit no frame runs, so nobody walks or shoots any more.
        {"load PlayGround\nframes 1\nquit\nwalk-to Post", kExitFailed,
         "t.scn:4: walk-to Post: the game has quit, at (0, 0, 0), 7.2 m from the target"},
        {"load PlayGround\nframes 1\nquit\nshoot Dummy", kExitFailed,
         "t.scn:4: shoot Dummy: the game has quit (health 100 of 100)"},
    };
    ExpectOutcomes(cases);
}

// The commands only work the controls: a controller that does not move the player leaves him where
// he stands, and a walk that runs out of time says where it ended.
TEST(PlayCommands, WalkingGoesThroughTheControlsAndEndsWhereThePlayerIs) {
    const Case cases[] = {
        {"load PlayGround\nframes 1\nset \"First Person Controller\" PlayerController.enabled false\nwalk-to Post",
         kExitFailed, "t.scn:4: walk-to Post: stuck at (0, 0, 0), 7.2 m from the target"},
        {"load PlayGround\nframes 1\nwalk-to \"Guard Post\" 2", kExitFailed,
         "t.scn:3: walk-to Guard Post: not there within 2 s, at (-5.5, 0, 5.6), 23.3 m from the target"},
        {"load PlayGround\nframes 1\nshoot \"Far Dummy\" 3", kExitFailed,
         "t.scn:3: shoot Far Dummy: still alive after 3 s (health 100 of 100, 13 shots fired); it is 50 m away, "
         "beyond the gun's range of 40 m"},
    };
    ExpectOutcomes(cases);
}

// The example of the page's section on these commands runs on the fixture scene it names.
TEST(PlayCommands, TheDocumentedExampleRuns) {
    std::ifstream in(PVGAME_SOURCE_DIR "/docs/scenario.md");
    std::ostringstream page;
    page << in.rdbuf();
    const std::string markdown = page.str();
    const std::size_t section = markdown.find("## Playing as a person does");
    const std::size_t open = markdown.find("```\n", section);
    const std::size_t close = open == std::string::npos ? open : markdown.find("\n```", open + 4);
    ASSERT_NE(section, std::string::npos);
    ASSERT_NE(close, std::string::npos);
    const std::string example = markdown.substr(open + 4, close - open - 4);
    ASSERT_NE(example.find("walk-to"), std::string::npos) << example;
    const test::TempFolder userFolder("play");
    std::ostringstream err;
    HeadlessRunner runner(FixtureSettings(userFolder), err);
    EXPECT_EQ(runner.RunText(example, "docs/scenario.md"), kExitPassed) << err.str();
}
