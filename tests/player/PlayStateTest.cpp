/*
 * Plays a short script headless and records after each engine frame whether the game counts as
 * being played, then checks the record on either side of the Play, Pause and Resume clicks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "PlayerRun.h"
#include "app/HeadlessRunner.h"
#include "app/player/PlayState.h"
#include "platform/engine/Engine.h"

using namespace pv;
using namespace pv::app;

// The pointer is held only in play: not before the play button, not on the pause panel.
TEST(PlayState, PlayOnlyBetweenStartAndPause) {
    RunSettings settings;
    settings.dataDir = PVGAME_TEST_DIR "/..";
    settings.scene = "PV_GamePlay";
    settings.userDir = (pv::test::ScratchFolder("playstate") / "user").string();
    std::ostringstream err;
    HeadlessRunner runner(settings, err);
    std::vector<bool> playing{false}; // after each frame, from frame 1
    runner.SetFrameRunner([&](Engine& engine) {
        engine.RunFrame();
        playing.push_back(PlayState::IsPlaying(engine));
    });
    ASSERT_EQ(
        runner.RunText("frames 5\nclick Play\nframes 2\nclick Pause\nframes 2\nclick Resume\nframes 2\n", "t.scn"),
        kExitPassed)
        << err.str();
    // The initial false fills index 0, so an index is a frame number: 5 + 2 + 2 + 2 frames give 11
    // more entries, which also shows that the clicks run no frames themselves.
    ASSERT_EQ(playing.size(), 12u);
    EXPECT_FALSE(playing[5]) << "before the play button";
    EXPECT_TRUE(playing[7]) << "after it";
    EXPECT_FALSE(playing[9]) << "paused";
    EXPECT_TRUE(playing[11]) << "resumed";
}
