/*
 * Pins how a hit travels through GunHit::Deal into health, and what a death sets off for an enemy,
 * for the player and for tagged objects. The hooks of KitTestWorld count kills, fail delays and
 * explosions, so a test reads the outcome from the world and not from a running game. Tests with
 * soldiers run one frame before the first hit or weapon change. The last test leaves damage aside
 * and covers how a weapon is chosen by index.
 */
#include <gtest/gtest.h>

#include "platform/kit/GunHit.h"
#include "tests/platform/kit/KitTestWorld.h"

using namespace pv;

namespace {

// Takes the message that vehicles and turrets take.
class HitPoints : public Behaviour {
public:
    // One entry per message, so a test sees the amount and also how often it was delivered.
    std::vector<int> hits;
    void ApplyDamage(int damage) { hits.push_back(damage); }
    static void Bind(ClassBuilder<HitPoints>& c) { c.Method("ApplyDamage", &HitPoints::ApplyDamage); }
};

TEST(CharacterHealth, EnemyDeathIsReportedOnceHidesItsMarkerAndClearsTheBodyAway) {
    KitTestWorld world;
    world.Player({0, 0, 100});
    EnemyAI& ai = world.Enemy("enemy", {0, 0, 0});
    GameObject& body = ai.GetGameObject();
    // Turns false once the object is destroyed, which the plain references cannot show; body, ai
    // and health must not be touched after that.
    Ref<GameObject> bodyRef(body);
    CharacterHealth& health = *ai.Get<CharacterHealth>();
    world.Frames(1);

    GunHit::Deal(body, 60);
    EXPECT_EQ(world.kills, 0);
    GunHit::Deal(body, 60);
    GunHit::Deal(body, 60);     // a hit on the dead body
    body.SendMessage("OnDead"); // and a second death message
    EXPECT_EQ(world.kills, 1);
    EXPECT_TRUE(health.IsDead());
    // 100 - 60 - 60 = -20: health is not clamped at zero, and the third hit no longer counts.
    EXPECT_FLOAT_EQ(health.health, -20);
    EXPECT_FALSE(ai.Get<MiniMapMarker>()->visible);

    // 2.9 s after the death the body is still on its old layer, at 3.1 s it and its child have
    // moved. It still exists at 4.9 s and is gone at 5.1 s.
    world.Seconds(2.9);
    EXPECT_EQ(body.Layer(), 0);
    world.Seconds(0.2);
    EXPECT_EQ(body.Layer(), ai.deadLayer);
    EXPECT_EQ(body.GetTransform().GetChild(0)->GetGameObject().Layer(), ai.deadLayer);
    world.Seconds(1.8);
    EXPECT_TRUE(bodyRef);
    world.Seconds(0.2);
    EXPECT_FALSE(bodyRef);
    EXPECT_EQ(world.kills, 1);
}

TEST(CharacterHealth, PlayerDeathAsksToFailAfterThreeSecondsOncePerLife) {
    KitTestWorld world;
    GameObject& player = world.Player({0, 0, 0});
    world.Frames(1);
    GunHit::Deal(player, 150);
    GunHit::Deal(player, 10);
    EXPECT_EQ(world.failDelays, (std::vector<float>{3}));
    EXPECT_TRUE(world.engine.FindWithTag("Player")); // the body stays for the dialog

    // A new life refills health and arms the report again, so the next death adds a second delay
    // of 3.
    player.Get<CharacterMotor>()->Respawn();
    const CharacterHealth& health = *player.Get<CharacterHealth>();
    EXPECT_FALSE(health.IsDead());
    EXPECT_FLOAT_EQ(health.health, health.maxHealth);
    GunHit::Deal(player, 150);
    EXPECT_EQ(world.failDelays, (std::vector<float>{3, 3}));
}

TEST(CharacterHealth, ExplosiveAndMissionObjectsAreHandedToTheGameInsteadOfDying) {
    for (const char* tag : {"explosive", "MissionObj"}) {
        KitTestWorld world;
        GameObject& barrel = world.engine.CreateObject(tag + std::string("_barrel"));
        barrel.SetTag(tag);
        barrel.Add<CharacterHealth>().health = 30;
        // Marks the end of the log, so that only lines written by the hits below are searched.
        const std::size_t from = world.engine.GetLog().Count();
        GunHit::Deal(barrel, 20);
        EXPECT_TRUE(world.exploded.empty()) << tag;
        // 30 - 20 leaves 10, so this second hit is the one that explodes it; the third must not do
        // so again.
        GunHit::Deal(barrel, 20);
        GunHit::Deal(barrel, 20);
        EXPECT_EQ(world.exploded, (std::vector<std::string>{barrel.Name()})) << tag;
        EXPECT_TRUE(world.engine.GetLog().Contains("explode", from)) << tag;
        EXPECT_EQ(world.kills, 0) << tag;
    }
}

TEST(GunHit, DamagesKitHealthAndSendsApplyDamageToTheNearestActorUpTheHierarchy) {
    KitTestWorld world;
    world.engine.Classes().Register<HitPoints>("HitPoints");
    GameObject& tank = world.engine.CreateObject("tank");
    HitPoints& points = tank.Add<HitPoints>();
    GameObject& turret = world.engine.CreateObject("turret", &tank.GetTransform());
    GameObject& hull = world.engine.CreateObject("hull", &turret.GetTransform());
    CharacterHealth& health = turret.Add<CharacterHealth>();

    // The hull has no taker of its own: health sits one level up and gets the exact 24.6,
    // ApplyDamage lands two levels up as the whole number 25.
    GunHit::Deal(hull, 24.6f);

    EXPECT_FLOAT_EQ(health.health, 100 - 24.6f);
    EXPECT_EQ(points.hits, (std::vector<int>{25}));

    GameObject& rock = world.engine.CreateObject("rock");
    GunHit::Deal(rock, 10); // nothing takes it: no effect, no error
    EXPECT_FALSE(world.engine.GetLog().Contains("ApplyDamage"));
}

TEST(CharacterMotor, WeaponIndexZeroPutsTheGunAwayAndAnIndexWithoutAWeaponIsIgnored) {
    KitTestWorld world;
    GameObject& player = world.Player({0, 0, 0});
    CharacterMotor& motor = *player.Get<CharacterMotor>();
    world.Frames(1);
    // The list counts from zero but SelectWeapon from one: weapon 1 is weapons[0], and 0 means
    // empty hands.
    GameObject& gun = *motor.weapons[0];
    EXPECT_TRUE(gun.IsActiveSelf());
    motor.SelectWeapon(0);
    EXPECT_EQ(motor.currentWeapon, 0);
    EXPECT_FALSE(gun.IsActiveSelf());
    EXPECT_EQ(motor.CurrentWeapon(), nullptr);
    motor.SelectWeapon(5);
    EXPECT_EQ(motor.currentWeapon, 0);
    motor.SelectWeapon(1);
    EXPECT_TRUE(gun.IsActiveSelf());
    EXPECT_EQ(motor.CurrentWeapon(), gun.Get<Weapon>());
}

} // namespace
