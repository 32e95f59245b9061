/*
 * Plays the fixture scenes through MissionWorld and checks how a stored level number becomes a
 * running level and how finishing one leads to the next. The number is written to the saved
 * progress before the scene loads, then the controller and the objective handler are read through
 * their static instances. Those change with a scene reload, so the tests fetch them again after
 * it.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "tests/missions/MissionWorld.h"

using namespace pv;

namespace {

// An entry of the order gives the authored level for a play position: position 0 plays authored
// level 2 and position 1 authored level 0. Names count from one, so authored level 2 is called
// "Level 3", while the mission statement and the scene objects count from zero.
TEST(MissionController, PlayOrderPicksTheAuthoredLevelForEveryPerLevelArray) {
    MissionWorld world;
    // PV_GamePlay_Reordered.json: the fixture with LevelsOrder (2, 0, 1, 3, 4).
    world.StartLevelFromFile(0, "PV_GamePlay_Reordered.json");
    ObjectiveHandler& h = world.Handler();
    MissionController& mc = world.Controller();
    EXPECT_EQ(h.AllObjectives[0].Name, "Level 3"); // authored third
    EXPECT_EQ(h.AllObjectives[1].Name, "Level 1");
    EXPECT_EQ(h.AllObjectivesTemp[0].Name, "Level 1"); // the authored copy
    EXPECT_EQ(h.AllObjectives[0].All.size(), 5u);
    EXPECT_EQ(mc.missionstatement->GetText(), "Level 2: reach every checkpoint.");
    EXPECT_EQ(mc.IntroLevels[0]->Name(), "Intro 2");
    EXPECT_TRUE(world.Object("CheckPoint 2.0").IsActiveSelf()); // authored level 2's first objective
    EXPECT_FALSE(world.Object("CheckPoint 0.0").IsActiveSelf());
    // The per-level look and tuning follow the play index: level 0's light.
    EXPECT_FLOAT_EQ(h.directionlight->intensity, 1.5f);

    // StartLevelFromFile does not press play, so it is pressed here before the enemies are
    // checked.
    world.Manager().StartGame();
    EXPECT_TRUE(world.Object("Enemies 2").IsActiveSelf());
    EXPECT_FALSE(world.Object("Enemies 0").IsActiveSelf());
}

TEST(MissionController, StoredLevelOutsideTheSceneStartsLevelZeroWithAnError) {
    // The scene has levels 0 to 4, so 7 lies above the range and -1 below it.
    for (int stored : {7, -1}) {
        SCOPED_TRACE(stored);
        MissionWorld world;
        const std::size_t mark = world.LogMark();
        world.StartLevel(stored);
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
        EXPECT_EQ(world.Handler().currentLevel, 0);
        EXPECT_TRUE(world.Object("CheckPoint 0.0").IsActiveSelf());
        EXPECT_EQ(world.Errors(mark),
                  std::vector<std::string>{fmt::format(
                      "MissionController: selectedlevel {} is not one of the 5 levels of this scene; playing level 0",
                      stored)});
    }
}

TEST(MissionController, PraiseLineIsNiceWorkAboutTwoTimesInThree) {
    MissionWorld world;
    world.StartLevel(0);
    int nice = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = world.Controller().GetMissionText(i);
        ASSERT_TRUE(line == "Nice Work!" || line == "Good Work !") << line;
        nice += line == "Nice Work!";
    }
    // The margin of 0.03 allows 1910 to 2090 nice lines out of 3000, around an expected 2000.
    EXPECT_NEAR(nice / 3000.0, 2.0 / 3, 0.03);
}

// A checkpoint in the last objective of level 3, through the success dialog and its next control,
// to level 4 starting in the reloaded scene.
TEST(MissionController, RoadOfOneEventFromTheLastCheckpointOfLevel3ToLevel4) {
    MissionWorld world;
    world.StartLevel(3);
    world.Advance();
    ASSERT_EQ(world.Handler().Progress, 1);
    world.Touch("CheckPoint 3.1");
    // Read without waiting for a fade: the count moves on in the frame of the touch, while the
    // success panel comes only after about five seconds.
    EXPECT_EQ(world.Handler().Progress, 2);
    EXPECT_FALSE(world.Object("Prisoner 3.1").IsActiveSelf());
    EXPECT_FALSE(world.Object("SuccessPanel").IsActiveSelf());

    world.Seconds(5.1);
    EXPECT_TRUE(world.Object("SuccessPanel").IsActiveSelf());
    EXPECT_EQ(world.Manager().State, GameStates::Paused);
    EXPECT_EQ(world.Events().back(), "level_started_GamePlay_Success_3");
    EXPECT_EQ(world.Stored(ProgressKeys::Locks), 1);

    const std::size_t mark = world.LogMark();
    ASSERT_TRUE(world.Object("Next").Get<Button>()->Click());
    EXPECT_EQ(world.Errors(mark), std::vector<std::string>{});
    EXPECT_EQ(world.Stored(ProgressKeys::selectedlevel), 4);
    world.Frames(1); // the reload takes effect at the end of the frame
    // The reloaded scene runs its own intro and camera run, so both must end before the new
    // handler is checked. Play is not pressed, yet the first enemy has to be spawned already.
    world.WaitForPlayControl();
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 4);
    EXPECT_EQ(world.Handler().currentLevel, 4);
    EXPECT_TRUE(world.Handler().Started);
    EXPECT_NE(world.Spawned(0, 0), nullptr);
    EXPECT_FALSE(world.Object("SuccessPanel").IsActiveSelf());
}

} // namespace
