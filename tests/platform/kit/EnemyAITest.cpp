/*
 * Checks when an enemy notices, remembers and forgets the player, and what it does while aware:
 * keep its distance, face him and fire. Sight is the world's sightBlocked switch and a shot hits
 * whatever shotTarget names, so distances, angles and timers decide the results without physics.
 * Settings are changed on the live components after Enemy() has activated them and before the
 * frames that depend on them. Awareness is read after at least one frame, except where damage to a
 * friend must alert others at once.
 */
#include <gtest/gtest.h>

#include "tests/platform/kit/KitTestWorld.h"

using namespace pv;

namespace {

// One placement of the player and whether a single frame is enough to notice him. The two diagonal
// rows both lie about 20 away, within sight but beyond notice distance, so only the angle decides:
// 50 degrees is inside the cone's half of 60, 70 is not.
struct SightCase {
    const char* what;
    Vec3 player;
    bool blocked;
    bool aware;
};

// The enemy stands at the origin facing +z: sight 25 in a 120 degree cone, notice 10 all round.
const SightCase kSightCases[] = {
    {"seen ahead within sight distance", {0, 0, 20}, false, true},
    {"ahead but a wall in between", {0, 0, 20}, true, false},
    {"ahead beyond sight distance", {0, 0, 26}, false, false},
    {"inside the cone at 50 degrees", {15.3f, 0, 12.9f}, false, true},
    {"outside the cone at 70 degrees", {18.8f, 0, 6.8f}, false, false},
    {"behind beyond notice distance", {0, 0, -15}, false, false},
    {"behind within notice distance", {0, 0, -8}, false, true},
    {"behind within notice distance but walled off", {0, 0, -8}, true, false},
};

TEST(EnemyAI, AwarenessFollowsDistancesConeAndLineOfSight) {
    for (const SightCase& c : kSightCases) {
        KitTestWorld world;
        world.sightBlocked = c.blocked;
        world.Player(c.player);
        EnemyAI& ai = world.Enemy("enemy", {0, 0, 0});
        world.Frames(1);
        EXPECT_EQ(ai.IsAware(), c.aware) << c.what;
    }
}

TEST(EnemyAI, HurtFriendAlertsOnlyThoseWithinTheirFriendHurtDistance) {
    KitTestWorld world;
    // With sight blocked and the player 100 away, only the hurt friend can make anyone aware.
    world.sightBlocked = true;
    world.Player({0, 0, 100});
    EnemyAI& hurt = world.Enemy("hurt", {0, 0, 0});
    EnemyAI& near = world.Enemy("near", {6, 0, 0});
    EnemyAI& far = world.Enemy("far", {14, 0, 0});
    // As far from the hurt one as "far" is, 14, so the two differ only in their own
    // friendHurtDistance: the listener's value decides, not that of the one who was hit.
    EnemyAI& farButKeen = world.Enemy("keen", {0, 0, -14});
    farButKeen.friendHurtDistance = 20;
    world.Frames(1);

    hurt.Get<CharacterHealth>()->TakeDamage(10);

    EXPECT_TRUE(hurt.IsAware());
    EXPECT_TRUE(near.IsAware());
    EXPECT_FALSE(far.IsAware());
    EXPECT_TRUE(farButKeen.IsAware());
}

TEST(EnemyAI, ForgetsThePlayerAfterForgetTimeOutOfSight) {
    KitTestWorld world;
    GameObject& player = world.Player({0, 0, 15});
    EnemyAI& ai = world.Enemy("enemy", {0, 0, 0});
    ai.forgetTime = 2;
    world.Frames(1);
    ASSERT_TRUE(ai.IsAware());
    // 60 is beyond sight distance, so the forget time of 2 s starts to run: still aware after 1.9
    // s, no longer after 2.1 s.
    player.GetTransform().SetPosition({0, 0, 60});
    world.Seconds(1.9);
    EXPECT_TRUE(ai.IsAware());
    world.Seconds(0.2);
    EXPECT_FALSE(ai.IsAware());
}

struct StandCase {
    float playerZ;
    float expectedInputZ; ///< +1 closes in, -1 backs off, 0 stands
};

TEST(EnemyAI, AwareEnemyKeepsBetweenMinimumAndMaximumStandDistance) {
    // With a range of 5 to 20, 24 is too far and 3 too near, while 12 and 5.5 need no step. 24
    // also stays below the sight distance of 25, or the enemy would not become aware.
    const StandCase cases[] = {{24, 1}, {12, 0}, {5.5f, 0}, {3, -1}};
    for (const StandCase& c : cases) {
        KitTestWorld world;
        world.Player({0, 0, c.playerZ});
        EnemyAI& ai = world.Enemy("enemy", {0, 0, 0});
        ai.minStandDistance = 5;
        ai.maxStandDistance = 20;
        world.Frames(1);
        ASSERT_TRUE(ai.IsAware()) << c.playerZ;
        const CharacterMotor& motor = *ai.Get<CharacterMotor>();
        EXPECT_FLOAT_EQ(motor.inputMovement.z, c.expectedInputZ) << "player at " << c.playerZ;
        EXPECT_FLOAT_EQ(motor.lookTarget.z, c.playerZ) << "faces the player at " << c.playerZ;
    }
}

TEST(EnemyAI, ApproachesAPlayerItWasToldAboutAndStopsAtMaximumStandDistance) {
    KitTestWorld world;
    world.sightBlocked = true; // never sees him: it works from where he was when it was alerted
    world.Player({0, 0, 30});
    EnemyAI& ai = world.Enemy("enemy", {0, 0, 0});
    // It never sees him, so a short forget time could end the walk before it arrives.
    ai.forgetTime = 100;
    world.Frames(1);
    ai.BecomeAware();
    world.Seconds(5);
    const float z = ai.GetTransform().Position().z;
    EXPECT_NEAR(z, 10, 0.1f); // 30 - maxStand 20
}

TEST(EnemyAI, FiresAtASteadyRateWhileItSeesThePlayer) {
    KitTestWorld world;
    GameObject& player = world.Player({0, 0, 12});
    // Enough to survive the whole test, since an enemy stops fighting a dead player: 6 shots of 10
    // leave 940.
    player.Get<CharacterHealth>()->health = 1000;
    EnemyAI& ai = world.Enemy("enemy", {0, 0, 0});
    Weapon& gun = *ai.Get<CharacterMotor>()->CurrentWeapon();
    gun.fireInterval = 0.5f;
    gun.damage = 10;
    world.shotTarget = &player;

    world.Seconds(3);
    // One shot at the start and one every half second after it, up to 2.5 s, make six.
    EXPECT_EQ(gun.shotsFired, 6);
    EXPECT_FLOAT_EQ(player.Get<CharacterHealth>()->health, 940);

    world.sightBlocked = true; // behind cover: no shots
    world.Seconds(2);
    EXPECT_EQ(gun.shotsFired, 6);
}

TEST(EnemyAI, ShotsSpreadAroundTheAimWithinTheSpreadAngle) {
    KitTestWorld world;
    EnemyAI& ai = world.Enemy("enemy", {0, 0, 0});
    Weapon& gun = *ai.Get<CharacterMotor>()->CurrentWeapon();
    gun.spread = 4;
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
        const Vec3 shot = gun.SpreadDirection({0, 0, 1});
        EXPECT_NEAR(glm::length(shot), 1, 1e-5f);
        // The aim is +z, so z is the cosine of the deviation. Rounding can push it just past 1,
        // where acos would give NaN; the clamp prevents that.
        widest = std::max(widest, glm::degrees(std::acos(std::clamp(shot.z, -1.0f, 1.0f))));
    }
    EXPECT_LE(widest, 4.001f);
    EXPECT_GT(widest, 2); // it really spreads
}

TEST(EnemyAI, StopsSeeingAndFightingOnceThePlayerIsDead) {
    KitTestWorld world;
    GameObject& player = world.Player({0, 0, 12});
    EnemyAI& ai = world.Enemy("enemy", {0, 0, 0});
    world.Frames(1);
    ASSERT_TRUE(ai.IsAware());
    // The body stays at 12 in plain view, so it is his death and not lost sight that ends the
    // awareness.
    player.Get<CharacterHealth>()->TakeDamage(1000);
    world.Frames(1);
    EXPECT_FALSE(ai.IsAware());
}

} // namespace
