/*
 * Plays a short script on the real gameplay scene through the headless runner, reads the ad
 * placeholders after each frame, and checks their order, labels and rectangles once the success
 * dialog is open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "PlayerRun.h"
#include "app/HeadlessRunner.h"
#include "app/player/AdPlaceholders.h"
#include "platform/engine/Engine.h"

using namespace pv;
using namespace pv::app;

namespace {
// Allows less than half a pixel of difference at each corner, so layout rounding does not fail the
// test.
bool Same(UiRect a, UiRect b) {
    return glm::all(glm::lessThan(glm::abs(a.min - b.min), Vec2(0.5f))) &&
           glm::all(glm::lessThan(glm::abs(a.max - b.max), Vec2(0.5f)));
}
} // namespace

// The gameplay scene's success dialog: its banner and interstitial, and the native ads in the two
// panels of the dialog (600 x 140 at 260 above and below the centre); the interstitial comes last,
// over the rest.
TEST(AdPlaceholders, SuccessDialogAdsLieWhereTheFacadeAskedForThem) {
    RunSettings settings;
    settings.dataDir = PVGAME_TEST_DIR "/..";
    settings.scene = "PV_GamePlay";
    settings.userDir = (pv::test::ScratchFolder("ads") / "user").string();
    std::ostringstream err;
    HeadlessRunner runner(settings, err);
    std::vector<AdPlaceholders::Placeholder> before, after;
    runner.SetFrameRunner([&](Engine& engine) {
        // The callback has to advance the engine itself. It overwrites after each time, so the
        // last frame's list remains when the script ends.
        engine.RunFrame();
        after = AdPlaceholders::Of(engine);
        // The script runs at least seven frames before the call that opens the dialog, so the
        // sixth shows the state ahead of it.
        if (engine.GetClock().FrameCount() == 6) before = after;
    });
    ASSERT_EQ(
        runner.RunText("frames 5\nclick Play\nframes 2\ncall \"Main Camera\" GameDialogs_KX7.Dia_Success\nframes 70\n",
                       "t.scn"),
        kExitPassed)
        << err.str();
    EXPECT_TRUE(before.empty()) << "nothing shows before the dialog";
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].label, "banner ad, placement 2");
    EXPECT_TRUE(Same(after[0].rect, AdPlaceholders::kBanner));
    EXPECT_EQ(after[0].color, AdPlaceholders::kBannerColor);
    EXPECT_EQ(after[1].label, "native ad, placement 2");
    // The centre is 360 + 260 = 620 and half the height 70, giving y 550..690; the lower panel
    // mirrors this at 360 - 260 = 100.
    EXPECT_TRUE(Same(after[1].rect, UiRect{{340, 550}, {940, 690}}));
    EXPECT_EQ(after[1].color, AdPlaceholders::kNativeColor);
    EXPECT_EQ(after[2].label, "native ad, placement 3");
    EXPECT_TRUE(Same(after[2].rect, UiRect{{340, 30}, {940, 170}}));
    EXPECT_EQ(after[3].label, "interstitial ad, placement 2");
    EXPECT_TRUE(Same(after[3].rect, AdPlaceholders::kFullScreen));
}
