#include <gtest/gtest.h>

#include "combat/EnemyPatrol.h"
#include "tests/missions/MissionWorld.h"

using namespace pv;

// The game's own scenes/PV_GamePlay.json with its level files (scenes/levels/).
namespace {

std::string ProjectFolder() { return std::string(PVGAME_TEST_DIR) + "/.."; }

TEST(GameplayScene, EveryLevelStartsCleanlyAndPlaysObjectiveByObjectiveToItsResultDialog) {
    for (int level = 0; level < 21; ++level) {
        SCOPED_TRACE(fmt::format("level {}", level));
        MissionWorld world(ProjectFolder());
        const std::size_t mark = world.LogMark();
        world.StartLevel(level);
        EXPECT_EQ(world.LinesAtLeast(LogLevel::Warning, mark), std::vector<std::string>{});
        EXPECT_EQ(world.Controller().missionstatement->GetText(),
                  world.Controller().Levels[static_cast<std::size_t>(level)]);
        ObjectiveHandler& h = world.Handler();
        const int count = static_cast<int>(h.AllObjectives[static_cast<std::size_t>(level)].All.size());
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(h.Progress, i);
            if (world.CurrentLevelObjective(i).type == ObjectiveTypes::Kill) {
                for (int k = h.Enemies; k > 0; --k) world.KillEnemy();
            } else {
                world.Touch(fmt::format("CheckPoint {}.{}", level, i));
            }
            world.FinishFade();
        }
        EXPECT_EQ(h.Progress, count);
        world.Seconds(5.1);
        // After levels 2 and 5 a fresh install is asked to rate the game first.
        const bool rated = level == 2 || level == 5;
        EXPECT_TRUE(world.Object(rated ? "RateUsPanel" : "SuccessPanel").IsActiveSelf());
        EXPECT_EQ(world.Object("Next").IsActiveSelf(), level < 20);                 // no next level after the last
        EXPECT_EQ(world.LinesAtLeast(LogLevel::Warning, mark), world.Errors(mark)); // no warnings at all
    }
}

// Spot checks of the per-level tuning against the design values.
// A soldier walking into the outpost's north wall in level 0 (z = 62 on its inner face) stops there:
// it moves on the physics character controller, not as a bare transform.
TEST(GameplayScene, ASoldierWalkingIntoTheWallStopsAtIt) {
    MissionWorld world(ProjectFolder());
    world.StartLevel(0);
    GameObject& guard = world.Object("Guard 0");
    ASSERT_TRUE(guard.IsActiveInHierarchy());
    guard.Get<EnemyPatrol>()->SetEnabled(false); // so that nothing but this test steers it
    guard.Get<CharacterMotor>()->inputMovement = Vec3(0, 0, 1);
    world.Seconds(20); // 60 m at its speed: far past the wall if nothing stopped it
    const Vec3 at = guard.GetTransform().Position();
    EXPECT_LT(at.z, 62.0f);
    EXPECT_GT(at.z, 60.0f); // it did walk up to the wall
    EXPECT_GT(at.y, -0.5f); // and stood on the ground
}

TEST(GameplayScene, EnemiesOfTheFirstObjectiveGetTheirLevelsTuning) {
    struct Case {
        int level, entry;
        float sight, friendHurt, minStand, maxStand;
    };
    const Case cases[] = {
        {0, 0, 25, 20, 5, 7},  // given H 10, then 20
        {0, 3, 25, 10, 5, 20}, // untuned
        {0, 5, 25, 30, 5, 100}, {3, 13, 35, 10, 5, 60}, {11, 7, 40, 20, 5, 40},
        {19, 1, 25, 10, 5, 40}, {20, 1, 25, 10, 5, 7}, // level 20 spawns with a maximum stand distance of 7
        {20, 3, 40, 20, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("level {} entry {}", c.level, c.entry));
        MissionWorld world(ProjectFolder());
        world.StartLevel(c.level);
        const EnemyAI& ai = world.AiOf(0, c.entry);
        EXPECT_FLOAT_EQ(ai.sightDistance, c.sight);
        EXPECT_FLOAT_EQ(ai.noticeDistance, 10);
        EXPECT_FLOAT_EQ(ai.friendHurtDistance, c.friendHurt);
        EXPECT_FLOAT_EQ(ai.minStandDistance, c.minStand);
        EXPECT_FLOAT_EQ(ai.maxStandDistance, c.maxStand);
    }
}

TEST(GameplayScene, LevelsChangeTheSharedWallAndGroundLooksAndTheLight) {
    struct Case {
        int level, look;
        float light;
    };
    for (const Case c : {Case{0, 0, 1.5f}, Case{13, 0, 1}, Case{14, 0, 1.5f}, Case{1, 1, 1}, Case{15, 1, 1},
                         Case{8, 5, 1}, Case{6, 6, 1}, Case{7, 6, 1}, Case{20, 6, 1}}) {
        SCOPED_TRACE(fmt::format("level {}", c.level));
        MissionWorld world(ProjectFolder());
        world.StartLevel(c.level);
        ObjectiveHandler& h = world.Handler();
        const Ref<Material> walls[] = {h.WallMAtOriganal,     h.WallMatChnageLevel1, h.WallMatChnageLevel2,
                                       h.WallMatChnageLevel3, h.WallMatChnageLevel4, h.WallMatChnageLevel5,
                                       h.WallMatChnageLevel6};
        const Ref<Material> grounds[] = {h.GroundMAtOriganal,     h.GroundMatChnageLevel1, h.GroundMatChnageLevel2,
                                         h.GroundMatChnageLevel3, h.GroundMatChnageLevel4, h.GroundMatChnageLevel5,
                                         h.GroundMatChnageLevel6};
        // The originals of the scene files, as loaded by an engine that ran no level.
        const Color wallBefore{0.55f, 0.52f, 0.48f, 1}, groundBefore{0.35f, 0.42f, 0.3f, 1};
        EXPECT_EQ(h.WallMAtOriganal->GetColor(), c.look ? walls[c.look]->GetColor() : wallBefore);
        EXPECT_EQ(h.GroundMAtOriganal->GetColor(), c.look ? grounds[c.look]->GetColor() : groundBefore);
        EXPECT_FLOAT_EQ(h.directionlight->intensity, c.light);
    }
}

TEST(GameplayScene, Level4RetunesItsEnemiesWhenObjectives1And3Begin) {
    MissionWorld world(ProjectFolder());
    world.StartLevel(4);
    world.Touch("CheckPoint 4.0");
    world.FinishFade();
    ASSERT_EQ(world.Handler().Progress, 1);
    // Objective 1 spawns with minimum 4 and maximum 10; entries 0 to 2 are raised to 30 at once.
    EXPECT_FLOAT_EQ(world.AiOf(1, 0).maxStandDistance, 30);
    EXPECT_FLOAT_EQ(world.AiOf(1, 2).maxStandDistance, 30);
    EXPECT_FLOAT_EQ(world.AiOf(1, 2).minStandDistance, 4);
    EXPECT_FLOAT_EQ(world.AiOf(1, 15).maxStandDistance, 10);
    // Objective 0's enemies stay in level 4 and get new friend-hurt distances.
    EXPECT_FLOAT_EQ(world.AiOf(0, 2).friendHurtDistance, 25);
    EXPECT_FLOAT_EQ(world.AiOf(0, 12).friendHurtDistance, 15);
    EXPECT_FLOAT_EQ(world.AiOf(0, 12).sightDistance, 40); // from the level start

    world.Touch("CheckPoint 4.1");
    world.FinishFade();
    EXPECT_FLOAT_EQ(world.AiOf(1, 15).maxStandDistance, 10);
    for (int k = world.Handler().Enemies; k > 0; --k) world.KillEnemy();
    world.FinishFade();
    ASSERT_EQ(world.Handler().Progress, 3);
    // At 3 it is objective 1's entries 15 and 16 that are retuned.
    EXPECT_FLOAT_EQ(world.AiOf(1, 15).maxStandDistance, 30);
    EXPECT_FLOAT_EQ(world.AiOf(1, 16).maxStandDistance, 30);
}

} // namespace
