#include <gtest/gtest.h>

#include "tests/missions/MissionWorld.h"

using namespace pv;

namespace {

// Level 0's intro has two camera points, level 3's one and level 4's none.
TEST(LevelIntro, SchedulesPointSwitchesOnlyForTwoOrMorePointsAndEndsInTheNextFrame) {
    struct Case {
        int level;
        bool schedulesSwitches;
        float delayAfterEnable;
    };
    for (const Case c : {Case{0, true, 4.0f}, Case{3, false, 0.0f}, Case{4, false, 0.0f}}) {
        SCOPED_TRACE(c.level);
        MissionWorld world;
        SavedProgress::Write(world.engine, ProgressKeys::selectedlevel, c.level);
        std::string error;
        ASSERT_TRUE(world.engine.Scenes().LoadNow("PV_GamePlay", error)) << error;
        const std::size_t mark = world.LogMark();
        world.Frames(1); // the controller's start switches the intro on
        GameObject& introObject = world.Object(fmt::format("Intro {}", c.level));
        LevelIntro& intro = *introObject.Get<LevelIntro>();
        EXPECT_TRUE(introObject.IsActiveSelf());
        EXPECT_EQ(intro.IsCallPending("SwitchDummy"), c.schedulesSwitches);
        EXPECT_FLOAT_EQ(intro.delay, c.delayAfterEnable); // the sum of the 1.5 s delays plus 1
        EXPECT_TRUE(intro.Cam->GetGameObject().IsActiveSelf());
        EXPECT_EQ(intro.index, 1);

        world.Frames(2); // started, then the end 0 s later
        EXPECT_TRUE(world.Handler().Started);
        EXPECT_FALSE(introObject.IsActiveSelf());
        EXPECT_FALSE(intro.Cam->GetGameObject().IsActiveSelf());
        EXPECT_FALSE(intro.IsCallPending("SwitchDummy"));
        for (const CamDummyDelay& point : intro.CamDummies)
            EXPECT_FALSE(point.CamDummy->GetGameObject().IsActiveSelf());
        EXPECT_EQ(world.Manager().State, GameStates::Start);
        EXPECT_EQ(world.Errors(mark), std::vector<std::string>{});
    }
}

} // namespace
