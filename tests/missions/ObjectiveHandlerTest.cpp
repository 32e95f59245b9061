#include <gtest/gtest.h>

#include "tests/missions/MissionWorld.h"

using namespace pv;

// The fixture's levels (tests/missions/fixtures/scenes/levels/Level0N.json):
//   0: Secure (1 enemy, checkpoint) -> Kill (3 enemies) -> Rescue (prisoner, checkpoint)
//   1: Secure -> Rescue -> Kill (2 enemies that stay)
//   2: Secure -> Rescue -> Kill -> Kill -> Secure (objective 3 ends by itself after 3 s)
//   3: Secure -> Rescue (last objective on a checkpoint)
//   4: Secure (1 enemy) -> Kill (1 enemy); the last level
namespace {

TEST(ObjectiveHandler, LevelStartSpawnsTheFirstObjectiveWithItsTuning) {
    MissionWorld world;
    const std::size_t mark = world.LogMark();
    world.StartLevel(0);
    ObjectiveHandler& h = world.Handler();
    EXPECT_EQ(h.currentLevel, 0);
    EXPECT_EQ(h.Progress, 0);
    EXPECT_TRUE(h.Started);
    EXPECT_TRUE(world.Logged("Current Level 0", mark));
    ASSERT_NE(world.Spawned(0, 0), nullptr);
    EXPECT_EQ(world.Spawned(0, 0)->GetTransform().Position(), world.Object("Spawn 0.0.0").GetTransform().Position());
    EXPECT_TRUE(world.Object("CheckPoint 0.0").IsActiveSelf());
    EXPECT_FALSE(world.Object("CheckPoint 0.2").IsActiveSelf());
    // Level 0's row gives entry 0 S 25, H 20, M 7 over the level-start values (H 10, min 5, max 20).
    EnemyAI& ai = world.AiOf(0, 0);
    EXPECT_FLOAT_EQ(ai.sightDistance, 25);
    EXPECT_FLOAT_EQ(ai.noticeDistance, 10);
    EXPECT_FLOAT_EQ(ai.friendHurtDistance, 20);
    EXPECT_FLOAT_EQ(ai.minStandDistance, 5);
    EXPECT_FLOAT_EQ(ai.maxStandDistance, 7);
    EXPECT_FLOAT_EQ(h.directionlight->intensity, 1.5f);
    EXPECT_EQ(world.Errors(mark), std::vector<std::string>{});
}

TEST(ObjectiveHandler, FadeTakesAboutOneSecondAndSwapsInTheFrameTheAlphaReachesOne) {
    MissionWorld world;
    world.StartLevel(0);
    ObjectiveHandler& h = world.Handler();
    h.Progressed();
    EXPECT_EQ(h.Progress, 1);
    EXPECT_TRUE(h.toFade->GetGameObject().IsActiveSelf());

    int swapFrame = -1;
    float alphaBeforeSwap = 0, alphaInSwapFrame = 0;
    for (int frame = 1; frame <= 120 && swapFrame < 0; ++frame) {
        const float before = world.FadeAlpha();
        world.Frames(1);
        if (world.Spawned(1, 0)) {
            swapFrame = frame;
            alphaInSwapFrame = before;
        } else {
            alphaBeforeSwap = before;
            // Until the screen is black, the old objective is still there.
            EXPECT_TRUE(world.Object("CheckPoint 0.0").IsActiveSelf());
        }
    }
    ASSERT_GT(swapFrame, 0) << "no swap within 2 s";
    EXPECT_NEAR(swapFrame / 60.0, 1.0, 2.5 / 60) << "frame " << swapFrame;
    EXPECT_LT(alphaBeforeSwap, 1.0f);
    EXPECT_GE(alphaInSwapFrame, 1.0f);
    EXPECT_FALSE(world.Object("CheckPoint 0.0").IsActiveSelf());
    EXPECT_TRUE(h.fadeOut);
    EXPECT_TRUE(world.Logged("in: "));

    // The fade-out starts from the value reached (up to a frame's delta above 1) and ends the fade.
    int outFrames = 0;
    while (h.fading && outFrames < 120) world.Frames(1), ++outFrames;
    EXPECT_NEAR(outFrames / 60.0, 1.0, 4.0 / 60);
    EXPECT_FALSE(h.toFade->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(world.Logged("out: "));
    EXPECT_EQ(h.Enemies, 3);
}

TEST(ObjectiveHandler, LeavingSecureCarriesAndLeavingRescueGivesTheSameWeaponBack) {
    MissionWorld world;
    world.StartLevel(1); // Secure -> Rescue -> Kill
    world.ThePlayer().Get<CharacterMotor>()->SelectWeapon(2);
    EXPECT_FALSE(world.Carrying());

    world.Advance();
    EXPECT_TRUE(world.Carrying());
    EXPECT_EQ(world.Weapon(), 0);
    EXPECT_EQ(world.Handler().w, 2);

    world.Advance();
    EXPECT_FALSE(world.Carrying());
    EXPECT_EQ(world.Weapon(), 2);
}

TEST(ObjectiveHandler, CompletingWithRescueLastRemovesItsObjectsAndGivesTheWeaponBack) {
    MissionWorld world;
    world.StartLevel(0); // Secure -> Kill -> Rescue
    world.ThePlayer().Get<CharacterMotor>()->SelectWeapon(2);
    world.Advance();
    for (int i = 0; i < 3; ++i) world.KillEnemy(); // leaving a Kill objective leaves the carry as it is
    world.FinishFade();
    EXPECT_EQ(world.Handler().Progress, 2);
    EXPECT_TRUE(world.Carrying());
    EXPECT_TRUE(world.Object("Prisoner 0.2").IsActiveSelf());

    world.Handler().Progressed();
    EXPECT_EQ(world.Handler().Progress, 3);
    EXPECT_FALSE(world.Handler().fading); // completion starts no fade
    EXPECT_FALSE(world.Carrying());
    EXPECT_EQ(world.Weapon(), 2);
    EXPECT_FALSE(world.Object("Prisoner 0.2").IsActiveSelf());
    EXPECT_TRUE(world.Manager().IsCallPending("OnSuccess"));
}

TEST(ObjectiveHandler, KillsCountFromAnyEnemyAndALevelWonByKillsKeepsItsObjects) {
    MissionWorld world;
    world.StartLevel(1);
    ObjectiveHandler& h = world.Handler();
    world.KillEnemy(); // objective 0 is not a kill objective
    EXPECT_EQ(h.Progress, 0);
    world.Advance();
    world.Advance();
    ASSERT_EQ(h.Progress, 2);
    EXPECT_EQ(h.Enemies, 2);
    Ref<GameObject> first = world.Spawned(2, 0), second = world.Spawned(2, 1);
    ASSERT_TRUE(first && second);

    world.KillEnemy();
    EXPECT_EQ(h.Progress, 2);
    const std::size_t mark = world.LogMark();
    world.KillEnemy();
    EXPECT_EQ(h.Progress, 3);
    EXPECT_EQ(world.Errors(mark), std::vector<std::string>{"Level Complete"});
    EXPECT_FALSE(h.fading);
    EXPECT_TRUE(world.Manager().IsCallPending("OnSuccess"));
    world.Seconds(5.1);
    EXPECT_TRUE(world.Object("SuccessPanel").IsActiveSelf());
    // Nothing of the last objective is removed on this path.
    EXPECT_TRUE(first && second);
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_FALSE(world.Carrying());
}

// Level 2 ends objective 3 by itself 3 s after it begins, unless something else ends it first;
// then the scripted advance must not end objective 4 as well.
TEST(ObjectiveHandler, Level2EndsObjective3ByItselfAfterThreeSecondsOnlyOnce) {
    struct Case {
        const char* name;
        double endEarlierAt; ///< < 0: nothing else ends objective 3
        int progressAfter4s;
    };
    for (const Case c : {Case{"alone", -1, 4}, Case{"ended earlier", 1.5, 4}}) {
        SCOPED_TRACE(c.name);
        MissionWorld world;
        world.StartLevel(2);
        ObjectiveHandler& h = world.Handler();
        world.Advance();
        world.Advance();
        h.Progressed(); // objective 3 begins now
        ASSERT_EQ(h.Progress, 3);
        if (c.endEarlierAt >= 0) {
            world.Seconds(c.endEarlierAt);
            h.Progressed();
            EXPECT_EQ(h.Progress, 4);
        } else {
            world.Seconds(2.9);
            EXPECT_EQ(h.Progress, 3);
            world.Seconds(0.2);
            EXPECT_EQ(h.Progress, 4);
            EXPECT_TRUE(world.Object("HighlightPanel").IsActiveSelf()); // the hint flash is on after 3 s
        }
        world.Seconds(4);
        EXPECT_EQ(h.Progress, c.progressAfter4s);
        EXPECT_FALSE(world.Manager().IsCallPending("OnSuccess"));
    }
}

TEST(ObjectiveHandler, OnceCompleteNothingAdvancesAndAFadeInFlightOnlyFinishes) {
    MissionWorld world;
    world.StartLevel(4); // Secure (1 enemy) -> Kill (1 enemy); the last level
    ObjectiveHandler& h = world.Handler();
    Ref<GameObject> firstEnemy = world.Spawned(0, 0);
    h.Progressed();
    world.Frames(10); // fading in, the swap still ahead
    const std::size_t mark = world.LogMark();
    h.Progressed(); // the last objective ends before it was ever set up
    EXPECT_EQ(h.Progress, 2);
    EXPECT_TRUE(world.Manager().IsCallPending("OnSuccess"));

    world.FinishFade();
    EXPECT_FALSE(h.toFade->GetGameObject().IsActiveSelf());
    EXPECT_EQ(world.Spawned(1, 0), nullptr); // the swap at black did nothing
    EXPECT_TRUE(firstEnemy);
    h.Progressed();
    world.KillEnemy();
    h.Pauseenemies();
    h.Resumeenemies();
    world.Seconds(6);
    EXPECT_EQ(h.Progress, 2);
    EXPECT_EQ(world.Errors(mark), std::vector<std::string>{});
    int successes = 0;
    for (const std::string& e : world.Events()) successes += e.starts_with("level_started_GamePlay_Success");
    EXPECT_EQ(successes, 1);
}

TEST(ObjectiveHandler, CheckpointEndsTheObjectiveOnceAndOnlyForThePlayer) {
    MissionWorld world;
    world.StartLevel(0);
    GameObject& checkpoint = world.Object("CheckPoint 0.0");
    ASSERT_NE(world.Spawned(0, 0), nullptr);
    world.physics.InjectContact(*world.Spawned(0, 0)->Get<Collider>(), *checkpoint.Get<Collider>(), 0);
    world.Frames(1);
    EXPECT_EQ(world.Handler().Progress, 0);
    EXPECT_TRUE(checkpoint.IsActiveSelf());

    const std::size_t mark = world.LogMark();
    world.Touch("CheckPoint 0.0");
    EXPECT_EQ(world.Handler().Progress, 1);
    EXPECT_TRUE(world.Logged("checkpoint", mark));
    EXPECT_FALSE(checkpoint.IsActiveSelf());
}

TEST(ObjectiveHandler, PauseAndResumeEnemiesHideAndShowTheKillObjectivesMarkedObjects) {
    MissionWorld world;
    world.StartLevel(0);
    world.Handler().Pauseenemies(); // objective 0 is no kill objective
    EXPECT_TRUE(world.Object("Spawn 0.0.0").IsActiveSelf());
    world.Advance();
    world.Handler().Pauseenemies();
    EXPECT_FALSE(world.Object("Spawn 0.1.0").IsActiveSelf());
    world.Handler().Resumeenemies();
    EXPECT_TRUE(world.Object("Spawn 0.1.0").IsActiveSelf());
}

} // namespace
