#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "FrameFixture.h"
#include "Picture.h"
#include "PlayerRun.h"

using namespace pv::test;

namespace {
const std::string kProject = PVGAME_TEST_DIR "/..";

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

bool IsBlue(Picture::Rgb c) { return c.b > 110 && c.b > c.r + 60 && c.b > c.g + 20; }

// Presses and releases the pointer at a point of the reference screen (bottom-left origin).
std::string Tap(int x, int y) {
    return "pointer " + std::to_string(x) + " " + std::to_string(y) + " down\nframes 1\npointer " + std::to_string(x) +
           " " + std::to_string(y) + " up\nframes 2\n";
}

// Plays the gameplay scene: the play button, then forward and a turn, all through the pointer and keys.
const std::string kPlayScript = "frames 5\n" + Tap(640, 160) +
                                "expect field %GameManager_KX7 GameManager_KX7.State Start\n"
                                "hold w 1\nlook 120 0\nwait 1\n";
} // namespace

TEST(PlayerWindow, FixtureFrameShowsEachThingAtItsPlace) {
    const auto folder = ScratchFolder("frame");
    WriteFrameFixture(folder / "data");
    const auto shot = folder / "frame.png";
    const RunResult run = RunGame({"--data", (folder / "data").string(), "--user-dir", (folder / "user").string(),
                                   "--frames", "3", "--fast", "--screenshot", shot.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture p(shot);
    ASSERT_TRUE(p.Loaded());
    ASSERT_EQ(p.Width(), 1280);
    ASSERT_EQ(p.Height(), 720);

    // Images: a colour inside the rect and not beside it.
    EXPECT_TRUE(Near(p.Mean(200, 570), {0, 255, 0}, 8));
    EXPECT_TRUE(Near(p.Mean(90, 570), {0, 0, 0}, 8)) << "left of the green image";
    EXPECT_TRUE(Near(p.Mean(1210, 45), {255, 0, 255}, 8)) << "the top-right anchored image";
    // The half horizontal fill shows its left half; the quarter radial fill from the bottom,
    // clockwise, its lower-left quarter.
    EXPECT_TRUE(Near(p.Mean(450, 570), {255, 255, 0}, 8));
    EXPECT_FALSE(Near(p.Mean(550, 570), {255, 255, 0}, 60));
    EXPECT_TRUE(Near(p.Mean(750, 570), {0, 255, 255}, 8));
    for (auto [x, y] : {std::pair{850, 570}, {850, 470}, {750, 470}})
        EXPECT_FALSE(Near(p.Mean(x, y), {0, 255, 255}, 60)) << x << "," << y;
    // The slider: its fill up to three quarters, the track after.
    EXPECT_GT(p.Mean(1075, 600).r, 180);
    EXPECT_LT(p.Mean(1175, 600).r, 40);
    // The label: white glyphs inside its rect, but far from filling it.
    const int white = p.Count(20, 240, 260, 320, {255, 255, 255}, 40);
    EXPECT_GT(white, 300);
    EXPECT_LT(white, 240 * 80 / 2);

    // In the world: the health bar's canvas (120 x 24 pixels about (640, 480)) shows its fill's
    // left half; the sprite (60 pixels about (460, 480)) its tint.
    EXPECT_TRUE(Near(p.Mean(610, 480), {255, 128, 0}, 10));
    EXPECT_FALSE(Near(p.Mean(670, 480), {255, 128, 0}, 60));
    EXPECT_TRUE(Near(p.Mean(460, 480), {128, 0, 255}, 10));
    EXPECT_FALSE(Near(p.Mean(500, 480), {128, 0, 255}, 60));

    // The wall's texture: 4 x 4 cells of 180 x 120 pixels from (280, 120), the picture twice each
    // way and the right way round (red top-left, green bottom-right), not mirrored.
    const auto cell = [&](int column, int row) { return p.Mean(370 + 180 * column, 180 + 120 * row, 3); };
    const Picture::Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
    for (int column = 0; column < 4; ++column) {
        const bool left = column % 2 == 0;
        EXPECT_TRUE(Near(cell(column, 0), left ? red : blue, 25)) << "top row, column " << column;
        EXPECT_TRUE(Near(cell(column, 1), left ? blue : green, 25)) << "second row, column " << column;
    }
}

TEST(PlayerWindow, ResizedWindowKeepsTheInterfaceAnchored) {
    const auto folder = ScratchFolder("resized");
    WriteFrameFixture(folder / "data");
    const auto shot = folder / "frame.png";
    const RunResult run =
        RunGame({"--data", (folder / "data").string(), "--user-dir", (folder / "user").string(), "--frames", "2",
                 "--fast", "--width", "960", "--height", "540", "--screenshot", shot.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture p(shot);
    ASSERT_EQ(p.Width(), 960);
    EXPECT_TRUE(Near(p.Mean(150, 427), {0, 255, 0}, 8)) << "the bottom-left image, at three quarters";
    EXPECT_TRUE(Near(p.Mean(907, 34), {255, 0, 255}, 8)) << "the top-right image stays in its corner";
    EXPECT_FALSE(Near(p.Mean(1210 * 3 / 4 - 120, 34), {255, 0, 255}, 60));
}

TEST(PlayerWindow, GameplayFrameAndThePausePanelAfterAClickOnPause) {
    const auto folder = ScratchFolder("pause");
    const auto playing = folder / "playing.png";
    const auto paused = folder / "paused.png";
    WriteFile(folder / "play.scn", kPlayScript);
    // The clicks go through the pointer and the GUI pass, as the window's would; the script's
    // expectations check that they reached the game's operations.
    WriteFile(folder / "pause.scn", kPlayScript + Tap(1200, 660) +
                                        "expect field %GameManager_KX7 GameManager_KX7.State Paused\n"
                                        "expect active PausedPanel true\n");
    RunResult run = RunGame({"--scene", "PV_GamePlay", "--fast", "--user-dir", (folder / "u1").string(), "--script",
                             (folder / "play.scn").string(), "--screenshot", playing.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunGame({"--scene", "PV_GamePlay", "--fast", "--user-dir", (folder / "u2").string(), "--script",
                   (folder / "pause.scn").string(), "--screenshot", paused.string()});
    ASSERT_EQ(run.status, 0) << run.err;

    const Picture before(playing), after(paused);
    ASSERT_TRUE(before.Loaded() && after.Loaded());
    // While playing: the pause control (top-right) and the mission statement (white, top centre)
    // over the world; the ground below is lit green.
    EXPECT_TRUE(IsBlue(before.Mean(1148, 40))) << "the pause control";
    EXPECT_GT(before.Count(360, 40, 920, 80, {255, 255, 255}, 40), 200) << "the mission statement";
    const auto ground = before.Mean(1000, 650, 4);
    EXPECT_TRUE(ground.g > ground.r && ground.g > ground.b && ground.g > 80) << "the lit ground";
    // Paused: the panel darkens everything and shows its buttons.
    EXPECT_TRUE(IsBlue(after.Mean(560, 300))) << "the resume button";
    const auto dimmed = after.Mean(1000, 650, 4);
    EXPECT_LT(dimmed.g, ground.g / 2) << "the panel's backdrop over the ground";
    EXPECT_GT(after.Count(540, 285, 740, 315, {255, 255, 255}, 40), 50) << "the resume label";
}

TEST(PlayerWindow, RecordedSessionReplaysHeadlessToTheSameState) {
    const auto folder = ScratchFolder("record");
    WriteFile(folder / "session.scn", kPlayScript + Tap(1200, 660) + Tap(640, 420) + "frames 30\n");
    const auto recording = folder / "recorded.scn";
    RunResult run = RunGame({"--scene", "PV_GamePlay", "--fast", "--user-dir", (folder / "u1").string(), "--script",
                             (folder / "session.scn").string(), "--record", recording.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string recorded = ReadFile(recording);
    std::smatch position;
    ASSERT_TRUE(std::regex_search(
        recorded, position, std::regex(R"re(expect position @Player "\(([-0-9.e]+), [-0-9.e]+, ([-0-9.e]+)\)")re")))
        << recorded;
    EXPECT_GT(std::abs(std::stod(position[1])) + std::abs(std::stod(position[2])), 1.0) << "the player walked";

    run = RunGame({"--headless", "--script", recording.string(), "--scene", "PV_GamePlay", "--user-dir",
                   (folder / "u2").string()});
    EXPECT_EQ(run.status, 0) << run.err << recorded;

    // The check is real: without the walk the player ends elsewhere.
    std::string edited = std::regex_replace(recorded, std::regex("key-down W\n"), "");
    WriteFile(folder / "edited.scn", edited);
    run = RunGame({"--headless", "--script", (folder / "edited.scn").string(), "--scene", "PV_GamePlay", "--user-dir",
                   (folder / "u3").string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("expected @Player at"), std::string::npos) << run.err;
}

TEST(PlayerWindow, MenuFrameShowsItsTitle) {
    const auto folder = ScratchFolder("menu");
    const auto shot = folder / "menu.png";
    const RunResult run = RunGame({"--scene", "PV_MainMenu", "--frames", "3", "--fast", "--user-dir",
                                   (folder / "user").string(), "--screenshot", shot.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture p(shot);
    EXPECT_GT(p.Count(400, 70, 880, 140, {255, 217, 76}, 40), 300) << "the title, yellow, at the top";
    EXPECT_EQ(p.Count(0, 200, 1280, 720, {255, 217, 76}, 40), 0) << "nothing yellow below it";
    EXPECT_GT(p.Count(1150, 35, 1250, 85, {153, 51, 51}, 20), 2000) << "the exit button's red at the top right";
}

TEST(PlayerWindow, OverviewShowsTheLevelFromAbove) {
    const auto folder = ScratchFolder("overview");
    const auto shot = folder / "level0.png";
    const RunResult run =
        RunGame({"--overview", "0", "--width", "640", "--height", "480", "--screenshot", shot.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture p(shot);
    ASSERT_EQ(p.Width(), 640);
    int guard = 0, player = 0, ground = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const auto c = p.At(x, y);
            if (c.r > 200 && c.g < 90 && c.b < 90) ++guard;
            if (c.b > 200 && c.r < 90) ++player;
            if (c.g > c.r && c.g > c.b && c.g > 70) ++ground;
        }
    EXPECT_GE(guard, 50) << "the level's guard, a red marker";
    EXPECT_GE(player, 50) << "the player's start, a blue marker";
    EXPECT_GT(ground, p.Width() * p.Height() / 2) << "the ground under them";

    const RunResult bad = RunGame({"--overview", "99", "--screenshot", (folder / "none.png").string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--overview 99"), std::string::npos) << bad.err;
}

TEST(PlayerWindow, FramesCountsTheFramesOfAScriptToo) {
    const auto folder = ScratchFolder("frames");
    WriteFrameFixture(folder / "data");
    WriteFile(folder / "long.scn", "frames 100\nexpect scene Nowhere\n");
    WriteFile(folder / "short.scn", "frames 3\n");
    struct Case {
        const char* script;
        const char* frames;
        const char* recorded;
    };
    // A script longer than --frames stops there (its later lines never run); a shorter one plays on.
    for (const Case c : {Case{"long.scn", "10", "10 frames"}, Case{"short.scn", "8", "8 frames"}}) {
        const auto recording = folder / (std::string(c.script) + ".rec");
        const RunResult run =
            RunGame({"--data", (folder / "data").string(), "--user-dir", (folder / "user").string(), "--script",
                     (folder / c.script).string(), "--frames", c.frames, "--fast", "--record", recording.string()});
        EXPECT_EQ(run.status, 0) << c.script << ": " << run.err;
        EXPECT_NE(ReadFile(recording).find(c.recorded), std::string::npos) << ReadFile(recording);
    }
}

// Real X events, as a person gives them: a click on the play button, the back key to free the
// captured pointer, a click on the pause control. The session's recording, replayed headless,
// shows where those clicks led.
TEST(PlayerWindow, RealClicksAndTheBackKeyReachTheControls) {
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";
    const auto folder = ScratchFolder("clicks");
    const auto recording = folder / "session.scn", status = folder / "status";
    const std::string game = GameCommand({"--scene", "PV_GamePlay", "--frames", "420", "--record", recording.string(),
                                          "--user-dir", (folder / "u1").string()});
    ASSERT_EQ(std::system(("(" + game + " >/dev/null 2>&1; echo $? > " + ShellQuoted(status.string()) + ") &").c_str()),
              0);
    const std::string person = "id=$(timeout 30 xdotool search --sync --name '^pvgame$' | head -1) && sleep 1 && "
                               "xdotool mousemove --window $id 640 560 click 1 && sleep 0.5 && "
                               "xdotool key --window $id Escape && sleep 0.3 && "
                               "xdotool mousemove --window $id 1200 60 click 1";
    EXPECT_EQ(std::system(("bash -c " + ShellQuoted(person)).c_str()), 0);
    for (int waited = 0; waited < 600 && ReadFile(status).empty(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(ReadFile(status), "0\n");

    const std::string recorded = ReadFile(recording);
    EXPECT_NE(recorded.find("key-down Escape"), std::string::npos) << recorded;
    WriteFile(folder / "replay.scn", recorded + "expect field %GameManager_KX7 GameManager_KX7.State Paused\n"
                                                "expect active PausedPanel true\n");
    const RunResult replay = RunGame({"--headless", "--script", (folder / "replay.scn").string(), "--scene",
                                      "PV_GamePlay", "--user-dir", (folder / "u2").string()});
    EXPECT_EQ(replay.status, 0) << replay.err << recorded;
}

// The first scene on a later run: the splash asks the facade for the banner of placement 0, which
// the shipped dashboard fills after 0.5 s; the player draws its placeholder along the bottom edge.
TEST(PlayerWindow, TheAdServicesBannerIsDrawnAtTheBottom) {
    const auto folder = ScratchFolder("banner");
    const auto script = folder / "banner.scn";
    WriteFile(script, "pref-set ConsentAd int 1\nframes 50\nexpect ad-showing banner 0\n");
    const auto shot = folder / "banner.png";
    const RunResult run = RunGame({"--script", script.string(), "--frames", "50", "--fast", "--user-dir",
                                   (folder / "user").string(), "--screenshot", shot.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture p(shot);
    const Picture::Rgb orange{242, 140, 26};
    // The banner spans x 320..960 and the bottom 100 pixels (the picture's rows run from the top).
    EXPECT_GT(p.Count(330, 625, 950, 715, orange, 20), 30000) << "the banner's colour at its place";
    EXPECT_EQ(p.Count(0, 0, 1280, 600, orange, 20), 0) << "nothing of it above";
    EXPECT_EQ(p.Count(0, 625, 300, 715, orange, 20), 0) << "nor beside it";
}

// A script's `screenshot` line: a picture in the window, a line that cannot run headless, and a
// name or a folder that cannot take a picture stops the script with a reason.
TEST(PlayerWindow, ScreenshotLinesOfAScript) {
    const auto folder = ScratchFolder("script-shots");
    WriteFrameFixture(folder / "data");
    struct Case {
        const char* script;
        bool headless;
        int status;
        const char* err;
    };
    const std::string shot = (folder / "shot.png").string();
    const std::string missingFolder = (folder / "nowhere" / "shot.png").string();
    const std::vector<Case> cases = {
        {"frames 2\nscreenshot \"{shot}\"\n", true, 2, "s.scn:2: not available: screenshot"},
        {"frames 2\nscreenshot shot.jpg\n", false, 2, "s.scn:2: screenshot: expected a file name ending in .png"},
        {"frames 2\nscreenshot \"{missing}\"\n", false, 2, "cannot be written"},
        {"frames 2\nscreenshot \"{shot}\"\nframes 1\n", false, 0, ""},
    };
    for (const Case& c : cases) {
        std::string script = c.script;
        script = std::regex_replace(script, std::regex("\\{shot\\}"), shot);
        script = std::regex_replace(script, std::regex("\\{missing\\}"), missingFolder);
        WriteFile(folder / "s.scn", script);
        std::filesystem::remove(shot);
        std::vector<std::string> args = {
            "--data",   (folder / "data").string(), "--user-dir", (folder / "user").string(), "--fast",
            "--script", (folder / "s.scn").string()};
        if (c.headless) args.insert(args.begin(), "--headless");
        const RunResult run = RunGame(args);
        EXPECT_EQ(run.status, c.status) << c.script << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.script << run.err;
        EXPECT_EQ(std::filesystem::exists(shot), c.status == 0) << c.script;
    }
    // The last case's picture is the fixture's frame: its green image where it belongs.
    EXPECT_TRUE(Near(Picture(shot).Mean(200, 570), {0, 255, 0}, 8));
}

namespace {
// The mean brightness (or red over green) of a strip of pixels.
double StripMean(const Picture& p, int x0, int x1, int y0, int y1, bool redness) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const auto c = p.At(x, y);
            sum += redness ? c.r - c.g : (c.r + c.g + c.b) / 3.0;
        }
    return n ? sum / n : 0;
}

// How much the stick (x 60..300, rows 420..660 from the top) lightens the view at its right edge,
// and how much redder the fire button (x 1030..1210, rows 470..650) makes it at its left edge.
double StickEdge(const Picture& p) {
    return StripMean(p, 290, 298, 440, 640, false) - StripMean(p, 302, 310, 440, 640, false);
}
double FireButtonEdge(const Picture& p) {
    return StripMean(p, 1032, 1040, 490, 630, true) - StripMean(p, 1020, 1028, 490, 630, true);
}
} // namespace

// On a desktop without a touch screen the touch controls of the gameplay scene would only cover the
// view: the window draws them once a finger has touched the screen (here a script's finger, a tap
// away from them), and never before.
TEST(PlayerWindow, TouchControlsAreDrawnOnceTheScreenIsTouched) {
    const auto folder = ScratchFolder("touch-controls");
    const std::string untouched = (folder / "untouched.png").string(), touched = (folder / "touched.png").string();
    WriteFile(folder / "touch.scn", kPlayScript + "expect active MoveStick true\nscreenshot \"" + untouched +
                                        "\"\ntouch-pointer 1 640 500 down\nframes 1\ntouch-pointer 1 640 500 up\n"
                                        "frames 2\nscreenshot \"" +
                                        touched + "\"\n");
    const RunResult run = RunGame({"--scene", "PV_GamePlay", "--fast", "--user-dir", (folder / "user").string(),
                                   "--script", (folder / "touch.scn").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture before(untouched), after(touched);
    ASSERT_TRUE(before.Loaded() && after.Loaded());
    EXPECT_LT(std::abs(StickEdge(before)), 6) << "no stick before a touch";
    EXPECT_LT(std::abs(FireButtonEdge(before)), 6) << "no fire button before a touch";
    EXPECT_GT(StickEdge(after), 20) << "the stick after it";
    EXPECT_GT(FireButtonEdge(after), 20) << "the fire button after it";
}
