/*
 * Drives DamageManager through real levels and checks what a hit does to hit points, health bars,
 * sounds, explosions and the failed dialog. Tagged actors spend their own HP, while the player
 * spends the static pool DamageManager::plHP, which is shared state that outlives a world. Tests
 * therefore set the pool only at the point where its refill on start or enable cannot hide the
 * value. A hit arrives by a direct ApplyDamage, by message, or through GunHit and the rifle, and
 * the CombatWorld then shows the outcome in its objects, log and recorded audio.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/DamageManager.h"
#include "platform/engine/time/Random.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/GunHit.h"
#include "platform/kit/Weapon.h"
#include "platform/ui/Image.h"
#include "tests/combat/CombatWorld.h"

namespace {

// Reads the bar's x scale, which is 1 at full health and is not clamped at 0, so an overkill gives
// a negative value.
float BarScale(CombatWorld& world, std::string_view actor) {
    return world.Damage(actor).heath_bar->GetTransform().LocalScale().x;
}

float PlayerBarFill(CombatWorld& world) { return world.Object("Player Health Bar").Get<pv::Image>()->FillAmount(); }

int Explosions(CombatWorld& world) { return static_cast<int>(world.AllNamed("Explosion").size()); }

} // namespace

// Hit points by tag: the bar shrinks by the tag's step on every hit and the actor is blown up by
// the handler on "controls" on the hit that takes it to 0 or below, never before.
TEST(DamageManager, TaggedActorsLoseHitPointsAndBlowUpOnTheHitThatUsesThemUp) {
    struct Case {
        const char* actor;
        int startHP;
        std::vector<int> hits;
    };
    // The rows cover even hits, an exact finish and an overkill. In the second row 450 leaves the
    // tank 50 points, and the next 100 takes it to -50 with a bar scale of 1 - 550/500 = -0.1.
    const Case cases[] = {
        {"Tank", 500, {100, 100, 100, 100, 100}}, {"Tank", 500, {450, 100}},
        {"Car", 400, {100, 100, 100, 100}},       {"Turret", 400, {250, 150}},
        {"Armoured Drone", 400, {399, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.actor) + ", first hit " + std::to_string(c.hits.front()));
        // A new world for each row brings back the actor that the previous row blew up and empties
        // the recorded sounds.
        CombatWorld world;
        world.StartLevel(0);
        DamageManager& actor = world.Damage(c.actor);
        // Taken before the hits, so that the explosion can be compared with the place where the
        // actor stood.
        const pv::Vec3 position = actor.GetTransform().Position();
        EXPECT_EQ(actor.HP, c.startHP);
        EXPECT_TRUE(actor.checkonetime);
        int dealt = 0;
        for (std::size_t i = 0; i < c.hits.size(); ++i) {
            EXPECT_TRUE(actor.GetGameObject().IsActiveSelf()) << "alive before hit " << i;
            // Sends the hit by method name, so this also checks that ApplyDamage can be reached as
            // a message; most other tests here call it directly.
            world.Object(c.actor).SendMessage("ApplyDamage", c.hits[i]);
            dealt += c.hits[i];
            EXPECT_EQ(actor.HP, c.startHP - dealt);
            EXPECT_NEAR(BarScale(world, c.actor), 1.0f - static_cast<float>(dealt) / c.startHP, 1e-5f);
        }
        EXPECT_FALSE(actor.GetGameObject().IsActiveSelf());
        EXPECT_FALSE(actor.checkonetime);
        ASSERT_EQ(Explosions(world), 1);
        EXPECT_EQ(world.AllNamed("Explosion")[0]->GetTransform().Position(), position);
        EXPECT_EQ(world.TimesHeard("expsound"), 1);
        EXPECT_EQ(world.Errors(), std::vector<std::string>{});
    }
}

TEST(DamageManager, BarStepsAreTheLastHitsDamageTimesEachBarsRate) {
    CombatWorld world;
    world.StartLevel(0);
    DamageManager& tank = world.Damage("Tank");
    tank.ApplyDamage(40);
    // The rates are one over the full amount: 1/500, 1/400 and 1/8000. A hit of 40 gives steps of
    // 0.08, 0.1 and 0.005, and the three fields are filled whatever the actor's tag is.
    EXPECT_DOUBLE_EQ(tank.dmgvalue_tank, 40 * 0.002);
    EXPECT_DOUBLE_EQ(tank.dmgvalue_all, 40 * 0.0025);
    EXPECT_DOUBLE_EQ(tank.dmgvalue, 40 * 0.000125);
}

TEST(DamageManager, AnActorWithAnotherTagOnlyPlaysItsHitSound) {
    CombatWorld world;
    world.StartLevel(0);
    DamageManager& crate = world.Damage("Supply Crate");
    auto thud = pv::AudioClip::Make("thud", 0.3f);
    // With a single clip the random draw can only pick this one, so the count of sounds equals the
    // count of hits.
    crate.HitSound = {thud.get()};
    EXPECT_EQ(crate.HP, 400);
    // Ten hits of 100 would use up 400 points more than twice over, so an HP still at 400 shows
    // that no damage was taken.
    for (int i = 0; i < 10; ++i) crate.ApplyDamage(100);
    EXPECT_EQ(crate.HP, 400);
    EXPECT_TRUE(crate.checkonetime);
    EXPECT_TRUE(crate.GetGameObject().IsActiveSelf());
    EXPECT_EQ(world.TimesHeard("thud"), 10);
    EXPECT_EQ(Explosions(world), 0);
}

TEST(DamageManager, TheHitSoundIsDrawnUniformlyBelowTheNumberOfClips) {
    CombatWorld world;
    world.StartLevel(0);
    DamageManager& crate = world.Damage("Supply Crate");
    std::vector<std::unique_ptr<pv::AudioClip>> clips;
    for (const char* name : {"hit0", "hit1", "hit2"}) {
        clips.push_back(pv::AudioClip::Make(name, 0.2f));
        crate.HitSound.push_back(clips.back().get());
    }
    // A copy of the engine's generator, taken before the first hit, replays the same sequence
    // later. This works only while a hit draws exactly one number and nothing else draws in
    // between.
    pv::Random expected = world.engine.GetRandom();
    const std::size_t from = world.audio.Events().size();
    for (int i = 0; i < 60; ++i) crate.ApplyDamage(1);

    std::vector<std::string> drawn;
    // The upper bound of the integer Range is exclusive, so the draws are 0, 1 or 2 and match the
    // clip names by index.
    for (int i = 0; i < 60; ++i) drawn.push_back("hit" + std::to_string(expected.Range(0, 3)));
    EXPECT_EQ(world.Heard(from), drawn);
    for (const char* name : {"hit0", "hit1", "hit2"}) EXPECT_GT(world.TimesHeard(name), 0) << name;
    for (std::size_t i = from; i < world.audio.Events().size(); ++i) {
        EXPECT_EQ(world.audio.Events()[i].kind, pv::AudioEvent::Kind::AtPoint);
        EXPECT_EQ(world.audio.Events()[i].position, crate.GetTransform().Position());
    }
}

TEST(DamageManager, ADeadActorIsNotBlownUpAgainAndANegativeOneIgnoresHits) {
    CombatWorld world;
    world.StartLevel(0);
    DamageManager& tank = world.Damage("Tank");
    auto clank = pv::AudioClip::Make("clank", 0.2f);
    tank.HitSound = {clank.get()};
    // Takes the tank from 500 to exactly 0, the one value at which it is dead but still accepts a
    // hit.
    tank.ApplyDamage(500);
    ASSERT_EQ(Explosions(world), 1);
    ASSERT_EQ(tank.HP, 0);

    // At exactly 0 a hit still lands, but the death step has already run.
    tank.ApplyDamage(100);
    EXPECT_EQ(tank.HP, -100);
    // The bar goes on shrinking past zero: 600 points dealt at 0.002 each give 1 - 1.2 = -0.2.
    EXPECT_NEAR(BarScale(world, "Tank"), -0.2f, 1e-5f);
    EXPECT_EQ(world.TimesHeard("clank"), 2);
    EXPECT_EQ(Explosions(world), 1);
    EXPECT_EQ(world.TimesHeard("expsound"), 1);

    // Below 0: nothing at all, not even the sound.
    tank.ApplyDamage(100);
    EXPECT_EQ(tank.HP, -100);
    EXPECT_NEAR(BarScale(world, "Tank"), -0.2f, 1e-5f);
    EXPECT_EQ(world.TimesHeard("clank"), 2);
    EXPECT_EQ(Explosions(world), 1);
}

TEST(DamageManager, ThePlayerDrawsOnTheSharedPoolAndFailsAfter8000PointsWithOneFailedDialog) {
    CombatWorld world;
    world.StartLevel(0);
    DamageManager& player = world.Damage("Player");
    EXPECT_EQ(player.HP, 40000);
    const std::size_t mark = world.LogMark();
    // Seven hits take the pool from 8000 to 1000, and 1000/8000 fills 0.125 of the bar. The log
    // line carries the pool before the hit is taken off, hence 8000 for the first hit and 2000 for
    // the seventh.
    for (int i = 0; i < 7; ++i) player.ApplyDamage(1000);
    EXPECT_EQ(DamageManager::plHP, 1000);
    EXPECT_EQ(player.HP, 40000);
    EXPECT_NEAR(PlayerBarFill(world), 0.125f, 1e-5f);
    EXPECT_EQ(world.engine.GetLog().Lines()[mark].text, "pl_Hitmm8000");
    EXPECT_TRUE(world.Logged("pl_Hitmm2000", mark));
    EXPECT_FALSE(world.Object("FailedPanel").IsActiveSelf());

    // Leaves one point in the pool, to show that the dialog waits for 0 and does not open early.
    player.ApplyDamage(999);
    EXPECT_FALSE(world.Object("FailedPanel").IsActiveSelf());
    player.ApplyDamage(1);
    EXPECT_EQ(DamageManager::plHP, 0);
    EXPECT_NEAR(PlayerBarFill(world), 0, 1e-5f);
    EXPECT_TRUE(world.Object("FailedPanel").IsActiveSelf());
    EXPECT_TRUE(world.Logged("attacked!!!", mark));
    EXPECT_EQ(world.engine.GetClock().TimeScale(), 0);
    EXPECT_TRUE(player.checkonetime) << "the player stays armed";

    // Hits while the dialog is open ask for it again; it opens once.
    player.ApplyDamage(500);
    // The sound is played when the dialog opens, so hearing it once proves that the later hit did
    // not open it a second time.
    EXPECT_EQ(world.TimesHeard("lvlFail"), 1);
    EXPECT_EQ(player.HP, 40000);
    EXPECT_EQ(Explosions(world), 0) << "a player is not blown up";
}

TEST(DamageManager, ThePlayerIsDestroyedOneAndAHalfSecondsAfterItsDeath) {
    CombatWorld world;
    world.StartLevel(0);
    world.Damage("Player").ApplyDamage(8000);
    // The Ref can still be asked after the object is destroyed, when a plain reference would
    // dangle.
    const pv::Ref<pv::GameObject> player(world.Object("Player"));
    world.engine.GetClock().SetTimeScale(1); // the failed dialog holds game time
    world.Seconds(1.4);
    EXPECT_TRUE(player);
    world.Seconds(0.2);
    EXPECT_FALSE(player);
}

// As written: once the shared pool is spent, the next hit on any armed actor kills it.
TEST(DamageManager, ASpentPlayerPoolKillsAnyArmedActorOnItsNextHit) {
    CombatWorld world;
    world.StartLevel(0);
    // Must come after StartLevel, because a starting player fills the pool again.
    DamageManager::plHP = 0;
    DamageManager& tank = world.Damage("Tank");
    tank.ApplyDamage(1);
    EXPECT_EQ(tank.HP, 499);
    EXPECT_FALSE(tank.GetGameObject().IsActiveSelf());
    EXPECT_EQ(Explosions(world), 1) << "blown up once, though both death checks hold";
}

TEST(DamageManager, GunHitsOfThePlayersRifleDestroyATankThroughItsBodysCollider) {
    CombatWorld world;
    world.StartLevel(0);
    pv::GameObject& player = world.Object("Player");
    pv::Weapon& rifle = *world.Object("Rifle").Get<pv::Weapon>();
    // The shot starts 1.5 above the player's position, and the aim is the difference from that
    // point to the tank's body, so the ray meets the body's collider.
    const pv::Vec3 origin = player.GetTransform().Position() + pv::Vec3(0, 1.5f, 0);
    const pv::Vec3 aim = world.Object("Tank Body").GetTransform().Position() - origin;
    int shots = 0;
    while (world.Object("Tank").IsActiveSelf() && shots < 10) {
        // Only shots the rifle accepts are counted. The frame after each try lets game time pass,
        // so that the rifle can fire again.
        if (rifle.TryFire(origin, aim, player)) ++shots;
        world.Frames(1);
    }
    EXPECT_EQ(shots, 5) << "100 points a shot";
    EXPECT_FALSE(world.Object("Tank").IsActiveSelf());
    EXPECT_EQ(world.Damage("Tank").HP, 0);
}

// The pool lasts the process; a new or re-enabled player, and a respawn in place, fill it again.
TEST(DamageManager, APlayersPoolIsFullWhenItStartsIsEnabledOrRespawns) {
    CombatWorld world;
    // Set after the world's constructor has filled the pool and before the level starts, so the
    // 8000 below can only come from the player's own start.
    DamageManager::plHP = 3; // spent in an earlier scene
    world.StartLevel(0);
    EXPECT_EQ(DamageManager::plHP, 8000);

    DamageManager& player = world.Damage("Player");
    player.ApplyDamage(6000);
    pv::GameObject& playerObject = world.Object("Player");
    playerObject.Deactivate();
    EXPECT_EQ(DamageManager::plHP, 2000) << "disabling leaves it";
    playerObject.Activate();
    EXPECT_EQ(DamageManager::plHP, 8000);
    EXPECT_FLOAT_EQ(PlayerBarFill(world), 1);

    // Other actors leave the player's pool alone.
    DamageManager::plHP = 5;
    world.Object("Tank").Deactivate();
    world.Object("Tank").Activate();
    EXPECT_EQ(DamageManager::plHP, 5);
}

namespace {

/// Level 0 at objective 1 (where the failed dialog's restart goes on in place), with the player
/// shot once for `damage`: the kit's health and the damage model both take the hit.
void ShootPlayerAtObjectiveOne(CombatWorld& world, float damage) {
    // The order matters: the step to objective 1 starts a fade, and the shot is dealt only when
    // that has ended, within 300 frames at most. The helper returns void because the ASSERT macros
    // leave a function with a plain return.
    world.StartLevel(0);
    world.Runner().Progressed();
    for (int i = 0; i < 300 && world.Runner().fading; ++i) world.Frames(1);
    ASSERT_EQ(world.Runner().Progress, 1);
    pv::GunHit::Deal(world.Object("Player"), damage);
}

} // namespace

TEST(DamageManager, TheInPlaceRestartOfLevelZeroFillsThePool) {
    CombatWorld world;
    ShootPlayerAtObjectiveOne(world, 600); // the kit's 500 run out, the pool keeps 7400
    EXPECT_EQ(DamageManager::plHP, 7400);
    // Just past the 3 second delay between the kit's death and the failed mission. The pool is not
    // empty here, so only the kit's report can have opened the panel.
    world.Seconds(3.1);
    ASSERT_TRUE(world.Object("FailedPanel").IsActiveSelf()) << "the kit's death fails the mission after 3 s";
    world.Manager().RestartOnFail();
    EXPECT_EQ(DamageManager::plHP, 8000);
    EXPECT_FLOAT_EQ(PlayerBarFill(world), 1);
    EXPECT_FLOAT_EQ(world.Object("Player").Get<pv::CharacterHealth>()->health, 500);
}

TEST(DamageManager, TheInPlaceRestartCancelsTheFailThatTheKitsDeathReportLeftPending) {
    CombatWorld world;
    ShootPlayerAtObjectiveOne(world, 8000); // both die: the dialog opens now, OnFail waits 3 s
    ASSERT_TRUE(world.Object("FailedPanel").IsActiveSelf());
    ASSERT_TRUE(world.Manager().IsCallPending("OnFail"));
    // Restarts while OnFail is still waiting. Left pending, it would fail the restarted mission a
    // moment later.
    world.Manager().RestartOnFail();
    EXPECT_FALSE(world.Manager().IsCallPending("OnFail"));
    // Runs beyond the 3 second delay, so that a call that had survived would have opened the panel
    // and played lvlFail again.
    world.Seconds(4);
    EXPECT_FALSE(world.Object("FailedPanel").IsActiveSelf());
    EXPECT_EQ(world.TimesHeard("lvlFail"), 1);
    EXPECT_EQ(world.Manager().State, GameStates::Start);
    EXPECT_EQ(world.engine.GetClock().TimeScale(), 1);
    EXPECT_EQ(world.Errors(), std::vector<std::string>{});
    for (const std::string& event : world.Events())
        EXPECT_NE(event.rfind("level_started_GamePlay_Fail", 0), 0u) << event;
}
