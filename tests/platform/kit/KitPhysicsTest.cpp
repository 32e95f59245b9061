// The kit on the real physics world: sight and shots are ray casts, soldiers stand on capsules.
#include <gtest/gtest.h>

#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "tests/platform/kit/KitTestWorld.h"

using namespace pv;

namespace {

class KitPhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        KitService& kit = KitService::Of(world.engine);
        kit.lineOfSight = nullptr; // the physics ray casts from here on
        kit.shotCast = nullptr;
        GameObject& ground = world.engine.CreateObject("ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.Add<BoxCollider>().size = {200, 1, 200};
        Rebuild(ground);
    }

    // Fields set after creation: rebuild the bodies as a scene load would have built them.
    void Rebuild(GameObject& object) { world.engine.Service<PhysicsWorld>()->RebuildBodiesOf(object); }

    void Body(GameObject& soldier) {
        auto& capsule = soldier.Add<CharacterController>();
        capsule.center = {0, 1, 0};
        capsule.radius = 0.4f;
        Rebuild(soldier);
    }

    GameObject& Wall(Vec3 at) {
        GameObject& wall = world.engine.CreateObject("wall");
        wall.GetTransform().SetPosition(at);
        wall.Add<BoxCollider>().size = {6, 4, 0.5f};
        Rebuild(wall);
        return wall;
    }

    KitTestWorld world;
};

TEST_F(KitPhysicsTest, AWallBetweenThemHidesThePlayerFromTheEnemy) {
    GameObject& player = world.Player({0, 0, 15});
    Body(player);
    EnemyAI& hidden = world.Enemy("hidden", {0, 0, 0}, false);
    Body(hidden.GetGameObject());
    hidden.GetGameObject().Activate();
    EnemyAI& open = world.Enemy("open", {10, 0, 0}, false);
    Body(open.GetGameObject());
    open.GetGameObject().Activate();
    Wall({0, 2, 7});
    world.Frames(2);
    EXPECT_FALSE(hidden.IsAware());
    EXPECT_TRUE(open.IsAware());
}

TEST_F(KitPhysicsTest, PlayerShotHitsTheEnemyAndADeadBodyNoLongerStopsShots) {
    GameObject& player = world.Player({0, 0, 0});
    Body(player);
    PlayerController& controller = *player.Get<PlayerController>();
    Weapon& gun = *player.Get<CharacterMotor>()->CurrentWeapon();
    gun.spread = 0;
    gun.damage = 100;
    gun.fireInterval = 0.5f;
    EnemyAI& front = world.Enemy("front", {0, 0, 8}, false);
    Body(front.GetGameObject());
    front.GetGameObject().Activate();
    EnemyAI& rear = world.Enemy("rear", {0, 0, 12}, false);
    Body(rear.GetGameObject());
    rear.GetGameObject().Activate();
    world.Frames(1);

    controller.fireHeld = true; // aim straight ahead, level: at the chest of both
    world.Frames(1);
    controller.fireHeld = false;
    EXPECT_TRUE(front.IsDead());
    EXPECT_FLOAT_EQ(rear.Get<CharacterHealth>()->health, 100);
    EXPECT_EQ(world.kills, 1);

    world.Seconds(3.1); // the body has moved to the ignore-rays layer
    controller.fireHeld = true;
    world.Frames(1);
    EXPECT_TRUE(rear.IsDead());
    EXPECT_EQ(world.kills, 2);
}

TEST_F(KitPhysicsTest, MotorWalksTheCapsuleOnTheGroundAndAWallStopsIt) {
    GameObject& player = world.Player({0, 0, 0});
    Body(player);
    Wall({0, 2, 5});
    PlayerController& controller = *player.Get<PlayerController>();
    controller.moveInput = {0, 1};
    world.Seconds(3);
    const Vec3 at = player.GetTransform().Position();
    EXPECT_NEAR(at.y, 0, 0.1f);
    EXPECT_GT(at.z, 4);
    EXPECT_LT(at.z, 4.8f); // the wall's face is at 4.75, the capsule's radius 0.4
}

} // namespace
