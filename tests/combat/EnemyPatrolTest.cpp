/*
 * Checks the patrol of EnemyPatrol, which walks to and fro on timed legs by means of two scheduled
 * calls, "turning" and "walking", that hand over to one another. The fixture builds the enemy and
 * its two look points, and the tests then advance game time and read the motor's input, the look
 * target, the pending calls and the log. Noticing the player breaks the chain of calls for good,
 * and the last test shows that a pause stops patrollers, fighters and the player alike.
 */
#include <gtest/gtest.h>

#include "combat/EnemyPatrol.h"
#include "tests/platform/kit/KitTestWorld.h"

using namespace pv;

namespace {

class EnemyPatrolTest : public ::testing::Test {
protected:
    /// A patrolling enemy at the origin facing +z, between `back` at (-10, 0, 3) and `targetobj`
    /// at (10, 0, 3); the player far away behind a wall.
    EnemyPatrol& Patroller(float pathdictance) {
        backPoint = &world.engine.CreateObject("back");
        backPoint->GetTransform().SetPosition({-10, 0, 3});
        farPoint = &world.engine.CreateObject("far");
        farPoint->GetTransform().SetPosition({10, 0, 3});
        // The last argument creates the enemy inactive. The patrol reads its points and timing
        // when it starts, so they have to be in place before Activate.
        EnemyPatrol& ai = world.Enemy<EnemyPatrol>("soldier", {0, 0, 0}, false);
        ai.targetobj = *farPoint;
        ai.back = *backPoint;
        ai.pathdictance = pathdictance;
        ai.GetGameObject().Activate();
        return ai;
    }

    const CharacterMotor& MotorOf(const EnemyPatrol& ai) { return *ai.Get<CharacterMotor>(); }
    float X(const EnemyPatrol& ai) { return ai.GetTransform().Position().x; }

    KitTestWorld world;
    GameObject* backPoint = nullptr;
    GameObject* farPoint = nullptr;
};

TEST_F(EnemyPatrolTest, WalksFiveSecondsAlongPlusXLookingAtBackThenFiveBackLookingAtTarget) {
    GameObject& player = world.Player({0, 0, -200});
    (void)player;
    // Counted before the enemy is made, because both start lines are written while it is being
    // activated.
    const std::size_t from = world.engine.GetLog().Count();
    EnemyPatrol& ai = Patroller(5);
    const auto lines = world.engine.GetLog().Lines().subspan(from);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "turn");
    EXPECT_EQ(lines[1].text, "walk on start");
    EXPECT_EQ(ai.target, Vec3(1, 0, 0));
    EXPECT_EQ(ai.target4, Vec3(-1, 0, 0));
    EXPECT_EQ(ai.target2, backPoint->GetTransform().Position());
    EXPECT_EQ(ai.target3, farPoint->GetTransform().Position());

    struct Leg {
        double until; ///< seconds since creation at the end of the leg
        float inputX;
        Vec3 look;
        const char* switchLine;
    };
    // The look point lies on the side opposite to the movement: input +0.5 goes with the point at
    // x = -10, and input -0.5 with the one at x = 10.
    const Leg legs[] = {
        {5, 0.5f, {-10, 0, 3}, "walk"},
        {10, -0.5f, {10, 0, 3}, "turn"},
        {15, 0.5f, {-10, 0, 3}, "walk"},
    };
    double now = 0;
    for (const Leg& leg : legs) {
        const float startX = X(ai);
        // The same switch words return on later legs, so the log is searched only from the
        // beginning of this leg.
        const std::size_t legStart = world.engine.GetLog().Count();
        // Stops half a second before the switch, and the one second further down goes half a
        // second beyond it. For the second leg that is 10 - 5.5 - 0.5 = 4 seconds, reaching 9.5
        // and then 10.5.
        world.Seconds(leg.until - now - 0.5);
        EXPECT_TRUE(ai.IsCallPending(leg.inputX > 0 ? "turning" : "walking")) << leg.until;
        EXPECT_FLOAT_EQ(MotorOf(ai).inputMovement.x, leg.inputX) << leg.until;
        EXPECT_EQ(MotorOf(ai).lookTarget, leg.look) << leg.until;
        EXPECT_EQ(leg.inputX > 0, X(ai) > startX) << "moves along the leg, " << leg.until;
        const Vec3 toLook = glm::normalize(leg.look - ai.GetTransform().Position());
        // A dot product above 0.99 means that the enemy faces within about 8 degrees of the point.
        EXPECT_GT(glm::dot(ai.GetTransform().Forward(), toLook), 0.99f) << "faces the look point, " << leg.until;
        EXPECT_FALSE(world.engine.GetLog().Contains(leg.switchLine, legStart)) << leg.until;
        world.Seconds(1);
        EXPECT_TRUE(world.engine.GetLog().Contains(leg.switchLine, legStart)) << leg.until;
        now = leg.until + 0.5;
    }
    EXPECT_FALSE(ai.IsAware());
}

TEST_F(EnemyPatrolTest, WithoutTargetobjItNeverPatrolsAndSchedulesNothing) {
    world.Player({0, 0, -200});
    // Created active and without patrol points, so it starts with targetobj empty.
    EnemyPatrol& ai = world.Enemy<EnemyPatrol>("soldier", {0, 0, 0});
    EXPECT_FALSE(ai.IsCallPending());
    world.Seconds(3);
    EXPECT_FALSE(ai.IsCallPending());
    EXPECT_TRUE(ai.turn);
    EXPECT_FALSE(ai.walk);
    EXPECT_EQ(MotorOf(ai).inputMovement, Vec3(0, 0, 0));
    EXPECT_EQ(ai.GetTransform().Position(), Vec3(0, 0, 0));
}

TEST_F(EnemyPatrolTest, NoticingThePlayerEndsTheSwitchingForGood) {
    GameObject& player = world.Player({0, 0, -200});
    EnemyPatrol& ai = Patroller(5);
    // Shorter than the 3 seconds waited after the player leaves, so the enemy has lost him again
    // by then.
    ai.forgetTime = 2;
    world.Seconds(2);
    player.GetTransform().SetPosition(ai.GetTransform().Position() + Vec3(0, 0, -6)); // right behind it
    world.Frames(1);
    ASSERT_TRUE(ai.IsAware());
    // Brings the time to about 5.5 seconds, past the switch due at 5. That call runs while the
    // enemy is aware, changes nothing and schedules no successor.
    world.Seconds(3.5); // the pending switch at 5 s finds it aware
    EXPECT_FALSE(ai.IsCallPending());
    EXPECT_TRUE(ai.walk);
    EXPECT_FALSE(ai.turn);

    // Once it has lost him again it keeps to the leg it was on, and nothing switches any more.
    player.GetTransform().SetPosition({0, 0, -200});
    world.Seconds(3);
    ASSERT_FALSE(ai.IsAware());
    const float x = X(ai);
    world.Seconds(10);
    EXPECT_FALSE(ai.IsCallPending());
    EXPECT_FLOAT_EQ(MotorOf(ai).inputMovement.x, 0.5f);
    // Ten seconds would hold two legs of 5 seconds, which would bring it back near its start. More
    // than 9 units gained means that it kept going one way.
    EXPECT_GT(X(ai), x + 9);
}

TEST_F(EnemyPatrolTest, EverySoldierStandsStillWhilePausedEvenAtTimeScaleOne) {
    GameObject& player = world.Player({0, 0, 15});
    PlayerController& controller = *player.Get<PlayerController>();
    Weapon& playerGun = *player.Get<CharacterMotor>()->CurrentWeapon();
    EnemyPatrol& patroller = Patroller(5);
    // With both distances at 0 the patroller does not notice the player standing nearby and stays
    // on its patrol, while the fighter does the shooting.
    patroller.sightDistance = 0;
    patroller.noticeDistance = 0;
    EnemyAI& fighter = world.Enemy("fighter", {0, 0, 0});
    fighter.maxStandDistance = 5;
    Weapon& fighterGun = *fighter.Get<CharacterMotor>()->CurrentWeapon();
    world.shotTarget = &player;
    // Enough health to outlast the fighter's fire for the whole test.
    player.Get<CharacterHealth>()->health = 1e6f;
    world.Seconds(1);
    ASSERT_TRUE(fighter.IsAware());
    ASSERT_GT(fighterGun.shotsFired, 0);

    // Movement and fire are held down through the pause, so the player stands still because of the
    // pause and not for want of input.
    controller.moveInput = {0, 1};
    controller.fireHeld = true;
    world.paused = true;
    world.Frames(2); // the steps under way come to rest
    const Vec3 playerAt = player.GetTransform().Position();
    const Vec3 patrollerAt = patroller.GetTransform().Position();
    const Vec3 fighterAt = fighter.GetTransform().Position();
    const int fighterShots = fighterGun.shotsFired;
    const int playerShots = playerGun.shotsFired;
    world.Seconds(4);

    // Game time kept running during the 4 seconds, so the standstill comes from the pause flag and
    // not from a stopped clock.
    EXPECT_EQ(world.engine.GetClock().TimeScale(), 1);
    EXPECT_EQ(player.GetTransform().Position(), playerAt);
    EXPECT_EQ(patroller.GetTransform().Position(), patrollerAt);
    EXPECT_EQ(fighter.GetTransform().Position(), fighterAt);
    EXPECT_EQ(fighterGun.shotsFired, fighterShots);
    EXPECT_EQ(playerGun.shotsFired, playerShots);

    world.paused = false;
    world.Seconds(1);
    EXPECT_NE(patroller.GetTransform().Position(), patrollerAt);
    EXPECT_NE(player.GetTransform().Position(), playerAt);
}

} // namespace
