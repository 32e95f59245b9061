/*
 * Drives the player's controller through its fields, and in one test through the engine's Input,
 * and checks the movement, aim, animation and shots that follow. The controller turns moveInput by
 * the aim's yaw, hands the speed to the model's Animator and fires the weapon held by the motor.
 * Expected distances and shot counts come from simulated time at 60 frames a second.
 */
#include <gtest/gtest.h>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/input/Input.h"
#include "tests/platform/kit/KitTestWorld.h"

using namespace pv;

namespace {

// A player whose model carries an animation controller declaring "Carry" and "Speed", driven by the
// test through its fields.
GameObject& AnimatedPlayer(KitTestWorld& world) {
    // Soldier() returns an inactive object, so the tag, the model and the controller are all in
    // place before Activate() runs their creation step.
    GameObject& player = world.Soldier("player", {0, 0, 0});
    player.SetTag("Player");
    GameObject& model = world.engine.CreateObject("model", &player.GetTransform());
    Animator& animator = model.Add<Animator>();
    // "Dead" is left out on purpose: the first test checks that the log never mentions it.
    animator.parameters = {{.name = "Carry", .type = AnimatorParameterType::Bool},
                           {.name = "Speed", .type = AnimatorParameterType::Float}};
    player.Add<PlayerController>().useInput = false;
    player.Activate();
    return player;
}

Animator& AnimatorOf(GameObject& player) { return *player.GetInChildren<Animator>(); }

TEST(PlayerController, MovesRelativeToTheAimFacesWhereItAimsAndAnimatesTheSpeed) {
    KitTestWorld world;
    GameObject& player = AnimatedPlayer(world);
    PlayerController& controller = *player.Get<PlayerController>();
    controller.aimYaw = 90; // looking along +x
    controller.moveInput = {0, 1};
    world.Seconds(1);
    const Vec3 at = player.GetTransform().Position();
    // 4 units a second, less the one frame of 60 that passes before it moves: about 3.93.
    EXPECT_NEAR(at.x, 4 * (1 - 1.0 / 60), 0.01); // full speed from the second frame on
    EXPECT_NEAR(at.z, 0, 1e-3);
    EXPECT_NEAR(player.GetTransform().Forward().x, 1, 1e-3);
    EXPECT_FLOAT_EQ(AnimatorOf(player).GetFloat("Speed"), 1);

    // Half of 4 units a second for one second gives the 2 expected on z.
    controller.moveInput = {-0.5f, 0}; // half speed to the left of the aim: +z
    world.Seconds(1);
    EXPECT_NEAR(player.GetTransform().Position().z, 2, 0.05);
    EXPECT_FLOAT_EQ(AnimatorOf(player).GetFloat("Speed"), 0.5f);
    EXPECT_FALSE(world.engine.GetLog().Contains("Dead")); // undeclared parameters are left alone
}

TEST(PlayerController, FiresWhileTheTriggerIsHeldButNotWhileCarrying) {
    KitTestWorld world;
    GameObject& player = AnimatedPlayer(world);
    PlayerController& controller = *player.Get<PlayerController>();
    Weapon& gun = *player.Get<CharacterMotor>()->CurrentWeapon();
    gun.fireInterval = 0.25f;
    controller.fireHeld = true;
    world.Seconds(1);
    EXPECT_EQ(gun.shotsFired, 4);
    // The trigger stays held, so the animator's flag alone must stop the shots.
    AnimatorOf(player).SetBool("Carry", true);
    world.Seconds(1);
    EXPECT_EQ(gun.shotsFired, 4);
}

TEST(PlayerController, LookTurnsTheAimAndKeepsThePitchInItsRange) {
    KitTestWorld world;
    PlayerController& controller = *world.Player({0, 0, 0}).Get<PlayerController>();
    controller.aimSensitivity = 1;
    controller.Look({90, 0});
    EXPECT_NEAR(controller.AimDirection().x, 1, 1e-5);
    // Both turns overshoot by far, and the second is twice the first, so the pitch has to stop at
    // each limit.
    controller.Look({0, 500});
    EXPECT_FLOAT_EQ(controller.aimPitch, controller.maxPitch);
    controller.Look({0, -1000});
    EXPECT_FLOAT_EQ(controller.aimPitch, controller.minPitch);
}

TEST(PlayerController, ReadsMovementAimAndTriggerFromTheInput) {
    KitTestWorld world;
    Input& input = *world.engine.Service<Input>();
    GameObject& player = world.Player({0, 0, 0});
    PlayerController& controller = *player.Get<PlayerController>();
    Weapon& gun = *player.Get<CharacterMotor>()->CurrentWeapon();
    // Player() switches this off; without it the controller would ignore the keys held below.
    controller.useInput = true;
    controller.aimSensitivity = 1;

    // Held for 1 s of the 1.5 s that run, so the release is covered too.
    input.Hold(KeyCode::W, 1);
    input.Look({90, 0});
    input.Hold(KeyCode::PointerPrimary, 0.5);
    world.Seconds(1.5);

    EXPECT_FLOAT_EQ(controller.aimYaw, 90);
    EXPECT_GT(player.GetTransform().Position().x, 3.5f); // forward along the new aim
    EXPECT_EQ(controller.moveInput, Vec2(0, 0));         // released
    EXPECT_FALSE(controller.fireHeld);
    // Shots at about 0, 0.2 and 0.4 s; the next would fall after the release.
    EXPECT_EQ(gun.shotsFired, 3); // 0.5 s of trigger at one shot per 0.2 s

    controller.useInput = false; // driven by a tool instead
    // The yaw is still 90, so backwards is -x: half a second takes off about 2.
    controller.moveInput = {0, -1};
    world.Seconds(0.5);
    EXPECT_LT(player.GetTransform().Position().x, 3.5f);
}

} // namespace
