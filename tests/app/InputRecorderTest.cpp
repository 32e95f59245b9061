/*
 * Checks that InputRecorder turns a live session into a script that plays back the same way. The
 * session is a HeadlessRunner that is prepared first, so that the recorder can be added to its
 * engine before any frame runs. After the session the recorder's Script is given to a second
 * runner with its own user folder. Lines added to the end of that script check the result, so a
 * difference appears as a failed expectation of the replay.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "app/HeadlessRunner.h"
#include "app/InputRecorder.h"
#include "app/scenario/ScenarioProbe.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/store/PrefsStore.h"

using namespace pv;
using namespace pv::app;

namespace {
// The suffix separates the folders of session and replay within one test. Calls with the same
// suffix name the same folder, and each call deletes what is in it.
RunSettings FixtureSettings(const std::string& suffix) {
    RunSettings settings;
    settings.dataDir = PVGAME_TEST_DIR "/app/fixtures/recorder";
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    settings.userDir = (std::filesystem::path(::testing::TempDir()) / ("pvgame-recorder-" + test + suffix)).string();
    std::filesystem::remove_all(settings.userDir);
    return settings;
}

// What the probe saw of the input, as lines the replay must meet.
std::string ProbeChecks(Engine& engine) {
    // The scene must already exist, as the found probe is used without a check. Nine significant
    // digits are enough to write a 32-bit float and read back exactly the same value, so the
    // pointer checks need no tolerance.
    const ScenarioProbe& probe = *engine.FindComponent<ScenarioProbe>();
    return fmt::format("expect field Probe ScenarioProbe.keyDowns {}\n"
                       "expect field Probe ScenarioProbe.keyHeldFrames {}\n"
                       "expect field Probe ScenarioProbe.framesSeen {}\n"
                       "expect field Probe ScenarioProbe.pointer \"({:.9g}, {:.9g})\"\n"
                       "expect field Probe ScenarioProbe.looked \"({:.9g}, {:.9g})\"\n",
                       probe.keyDowns, probe.keyHeldFrames, probe.framesSeen, probe.pointer.x, probe.pointer.y,
                       probe.looked.x, probe.looked.y);
}
} // namespace

TEST(InputRecorder, RecordedSessionReplaysToTheSameInputState) {
    // The session: a script's presses and holds, and pointer input fed as the window feeds it.
    std::ostringstream err;
    HeadlessRunner session(FixtureSettings("-session"), err);
    ASSERT_TRUE(session.Prepare());
    Engine& engine = session.GetEngine();
    Input& input = *engine.Service<Input>();
    // The engine owns the recorder and AddService returns a reference to it, which stays usable as
    // long as the session lives.
    auto& recorder = engine.AddService(std::make_unique<InputRecorder>(engine, input, FixtureSettings("-session")));
    // This replaces the way the session runs a frame. The count is that of the frames already
    // done, so input fed at 3 belongs to the frame about to run.
    session.SetFrameRunner([&](Engine& e) {
        const auto frame = e.GetClock().FrameCount();
        if (frame == 3) input.FeedKey(KeyCode::W, true);
        if (frame == 9) input.FeedKey(KeyCode::W, false);
        if (frame == 4) input.FeedPointerPosition({100.25f, 33.5f});
        // Also true at frame 0, so motion arrives before the very first frame and then every fifth
        // one.
        if (frame % 5 == 0) input.FeedPointerMotion({1.5f, -0.75f});
        // Down and up between two samples: down in one frame, up in the next.
        if (frame == 12) {
            input.FeedKey(KeyCode::W, true);
            input.FeedKey(KeyCode::W, false);
        }
        // The replacement has to run the frame itself; without this call the count would never
        // advance.
        e.RunFrame();
    });
    // The script's own key presses mix with the input fed above, so both sources have to end up in
    // the recording.
    ASSERT_EQ(session.RunText("frames 2\nkey w\nhold Space 0.1\nframes 20\n", "s.scn"), kExitPassed) << err.str();
    const std::string recorded = recorder.Script();
    EXPECT_NE(recorded.find("key-down W\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("key-up Space\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("pointer 100.25 33.5\n"), std::string::npos) << recorded;
    // The recording holds position checks of its own, so the replay also verifies the player's
    // place along the way.
    EXPECT_NE(recorded.find("expect position @Player"), std::string::npos) << recorded;
    // Taken after the last frame, so the counters cover the whole session.
    const std::string checks = ProbeChecks(engine);

    std::ostringstream replayErr;
    HeadlessRunner replay(FixtureSettings("-replay"), replayErr);
    const std::string script = recorded + checks;
    EXPECT_EQ(replay.RunText(script, "r.scn"), kExitPassed) << replayErr.str() << "\n" << script;
    // Equal frame counts show that the recording adds and loses no frame, even at its end.
    EXPECT_EQ(replay.GetEngine().GetClock().FrameCount(), engine.GetClock().FrameCount());
}

TEST(InputRecorder, ClosingTheWindowIsWrittenAsQuit) {
    std::ostringstream err;
    HeadlessRunner session(FixtureSettings(""), err);
    ASSERT_TRUE(session.Prepare());
    Engine& engine = session.GetEngine();
    auto& recorder =
        engine.AddService(std::make_unique<InputRecorder>(engine, *engine.Service<Input>(), FixtureSettings("")));
    ASSERT_EQ(session.RunText("frames 4\n", "s.scn"), kExitPassed);
    // Marked before the engine quits and runs its last frame. The quit command runs that frame
    // itself on replay, so the script must say "frames 4" and then quit; "frames 5" would count it
    // twice.
    recorder.MarkQuitFrame();
    engine.Quit();
    engine.RunFrame();
    const std::string script = recorder.Script(false);
    EXPECT_NE(script.find("frames 4\nquit\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("frames 5"), std::string::npos) << script;
}

TEST(InputRecorder, ThePrefsOfTheStartAreSetAgainFirst) {
    std::ostringstream err;
    HeadlessRunner session(FixtureSettings("-session"), err);
    ASSERT_TRUE(session.Prepare());
    Engine& engine = session.GetEngine();
    auto& recorder = engine.AddService(
        std::make_unique<InputRecorder>(engine, *engine.Service<Input>(), FixtureSettings("-session")));
    // The hook runs just before the start scene is created, the last moment at which stored prefs
    // still count as the start.
    session.SetBeforeStartScene([&](Engine&) { recorder.NoteStartingPrefs(); });
    PrefsStore& store = *engine.Service<PrefsStore>();
    // Stored straight into the session's store, before the script begins.
    store.SetInt("selectedlevel", 12);
    store.SetFloat("volume", 0.5f);
    // Prefs a script stores before its start scene count as the start; later ones are the session's.
    ASSERT_EQ(session.RunText(
                  "pref-set \"player name\" string \"Ann \\\"A\\\"\\nB\"\nframes 2\npref-set late int 1\nframes 1\n",
                  "s.scn"),
              kExitPassed)
        << err.str();
    const std::string recorded = recorder.Script();
    EXPECT_NE(recorded.find("pref-set \"selectedlevel\" int 12\n"), std::string::npos) << recorded;
    // The float appears as a remark and not as a pref-set line, and the replay below shows that it
    // does not stop the script.
    EXPECT_NE(recorded.find("the float pref \"volume\" was 0.5"), std::string::npos) << recorded;
    // This pref is set after the first frames, when the starting prefs have already been noted.
    EXPECT_EQ(recorded.find("late"), std::string::npos) << recorded;

    std::ostringstream replayErr;
    HeadlessRunner replay(FixtureSettings("-replay"), replayErr);
    // The replay has its own user folder, so these values can come only from the recorded pref-set
    // lines. The name with quotes and a line break shows that the escaping survives the round
    // trip.
    const std::string script =
        recorded + "expect pref selectedlevel 12\nexpect pref \"player name\" \"Ann \\\"A\\\"\\nB\"\n";
    EXPECT_EQ(replay.RunText(script, "r.scn"), kExitPassed) << replayErr.str() << "\n" << script;
}
