/*
 * Checks what RocketColisionChecker does once something is destroyed: which objects go with it, in
 * what order, and with what sound and effects. Kills arrive through GunHit and the kit's health,
 * traffic cars through a contact injected at the road block, and one test calls show_damgaecar
 * directly. The handlers are found by tag and work from index-matched lists, so tests change tags
 * or list sizes to reach the error paths. Positions are read before a blow-up and compared with
 * the explosions left behind. A short test of bulletsManager's static counters is included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/RocketColisionChecker.h"
#include "combat/bulletsManager.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/time/Random.h"
#include "platform/kit/GunHit.h"
#include "tests/combat/CombatWorld.h"

namespace {

// Keeps the order in which the engine lists the objects, so the tests can check which of two
// explosions was created first.
std::vector<pv::Vec3> ExplosionPositions(CombatWorld& world) {
    std::vector<pv::Vec3> out;
    for (pv::GameObject* e : world.AllNamed("Explosion")) out.push_back(e->GetTransform().Position());
    return out;
}

pv::Vec3 PositionOf(CombatWorld& world, std::string_view name) { return world.Object(name).GetTransform().Position(); }

/// Remembers the objective index at the moment its object is switched off.
class ProgressAtDisable : public pv::Behaviour {
public:
    // Stays -1 until the object is switched off, which cannot be mistaken for objective 0.
    int seen = -1;

protected:
    void OnDisable() override { seen = ObjectiveHandler::instance->Progress; }
};

} // namespace

TEST(RocketColisionChecker, ADestroyedMissionObjectAdvancesTheObjectiveBeforeTheLevelsMissionObjectExplodes) {
    CombatWorld world;
    world.StartLevel(0);
    // The final Progress alone would not show the order of events. The probe records the value at
    // the instant the mast is disabled, so 1 proves that the objective moved first.
    auto& probe = world.Object("Radar Mast 0").Add<ProgressAtDisable>();
    const pv::Vec3 generator = PositionOf(world, "Generator");
    const pv::Vec3 radar = PositionOf(world, "Radar Mast 0");
    const std::size_t mark = world.LogMark();

    pv::GunHit::Deal(world.Object("Generator"), 100); // the kit's health runs out

    EXPECT_TRUE(world.Logged("explode", mark));
    EXPECT_FALSE(world.Object("Generator").IsActiveSelf());
    EXPECT_FALSE(world.Object("Radar Mast 0").IsActiveSelf());
    EXPECT_EQ(probe.seen, 1) << "the objective had advanced when the mast went";
    EXPECT_EQ(world.Runner().Progress, 1);
    EXPECT_TRUE(world.Runner().fading);
    EXPECT_TRUE(world.Object("Radar Mast 1").IsActiveSelf()) << "another level's mission object";
    // One sound for the generator and one for the mast of level 0.
    EXPECT_EQ(world.TimesHeard("expsound"), 2);
    EXPECT_EQ(ExplosionPositions(world), (std::vector<pv::Vec3>{generator, radar}));
    EXPECT_EQ(world.TimesLogged("Mission OBj Destroyed ", mark), 1);
    EXPECT_EQ(world.KitHandler().curLevel, 0);
    EXPECT_EQ(world.Errors(), std::vector<std::string>{});
}

TEST(RocketColisionChecker, TheMissionObjectIsTheEntryOfTheLevelRunningAtTheBlowUp) {
    CombatWorld world;
    world.StartLevel(0);
    // Changed after the level has started, so the result shows that the handler reads the index at
    // the blow-up and does not keep the one from its start.
    GlobalScripts::CurrLevelIndex = 1;
    world.KitHandler().show_damgaecar(world.Object("Generator"));
    EXPECT_EQ(world.KitHandler().curLevel, 1);
    EXPECT_FALSE(world.Object("Radar Mast 1").IsActiveSelf());
    EXPECT_TRUE(world.Object("Radar Mast 0").IsActiveSelf());
}

TEST(RocketColisionChecker, ADestroyedExplosiveBlowsUpTheObjectLinkedToItsIndexOnly) {
    struct Case {
        const char* barrel;
        const char* linked;
    };
    // The barrel's position in the handler's list of explosives selects the linked object at the
    // same index, so 0, 1 and 2 lead to the car, the turret and the tank.
    const Case cases[] = {{"Barrel 0", "Car"}, {"Barrel 1", "Turret"}, {"Barrel 2", "Tank"}};
    const char* others[] = {"Car", "Turret", "Tank", "Barrel 0", "Barrel 1", "Barrel 2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barrel);
        CombatWorld world;
        world.StartLevel(0);
        const pv::Vec3 barrel = PositionOf(world, c.barrel);
        const pv::Vec3 linked = PositionOf(world, c.linked);
        const std::size_t mark = world.LogMark();
        pv::GunHit::Deal(world.Object(c.barrel), 50);

        // Exactly two of the six may be switched off. For Barrel 0 these are the barrel and the
        // car, and the other four, including the remaining barrels, must stay active.
        for (const char* name : others)
            EXPECT_EQ(world.Object(name).IsActiveSelf(), name != std::string(c.barrel) && name != std::string(c.linked))
                << name;
        EXPECT_EQ(ExplosionPositions(world), (std::vector<pv::Vec3>{barrel, linked}));
        EXPECT_EQ(world.TimesHeard("expsound"), 2);
        EXPECT_EQ(world.TimesLogged("Obj Destroyed", mark), 1);
        EXPECT_EQ(world.Runner().Progress, 0) << "an explosive is no progress";
        // The kit's hook finds the handler tagged "control"; it examined every entry.
        EXPECT_EQ(world.KitHandler().temp, &world.Object("Barrel 2"));
        // The handler on the road block was not asked, so its temp is still empty.
        EXPECT_FALSE(world.RoadBlock().temp);
    }
}

TEST(RocketColisionChecker, AnExplosiveThatIsNotListedExplodesAlone) {
    CombatWorld world;
    world.StartLevel(0);
    const std::size_t mark = world.LogMark();
    pv::GunHit::Deal(world.Object("Loose Barrel"), 50);
    EXPECT_FALSE(world.Object("Loose Barrel").IsActiveSelf());
    EXPECT_EQ(world.AllNamed("Explosion").size(), 1u);
    EXPECT_EQ(world.TimesHeard("expsound"), 1);
    // This line is logged for a listed explosive, so its absence shows that no entry matched.
    EXPECT_FALSE(world.Logged("Obj Destroyed", mark));
    for (const char* name : {"Car", "Turret", "Tank"}) EXPECT_TRUE(world.Object(name).IsActiveSelf()) << name;
}

TEST(RocketColisionChecker, ExplosionsAreSilentWithoutAnAudioSourceOnTheObjectTaggedUI) {
    CombatWorld world;
    world.StartLevel(0);
    world.Object("GameManager").Get<pv::AudioSource>()->SetEnabled(false);
    // Removing the tag makes the lookup of the object tagged UI come back empty. The blow-up
    // itself must not depend on that lookup, so the tank still goes.
    world.Object("GameManager").SetTag("Untagged");
    pv::GunHit::Deal(world.Object("Barrel 2"), 50);
    EXPECT_FALSE(world.Object("Tank").IsActiveSelf());
    EXPECT_EQ(world.TimesHeard("expsound"), 0);
}

TEST(RocketColisionChecker, MissingEntriesAreNamedAndTheRestOfTheBlowUpStands) {
    CombatWorld world;
    world.StartLevel(0);
    RocketColisionChecker& handler = world.KitHandler();
    // An empty list has no entry for level 0, and cutting the other list to two entries leaves
    // indices 0 and 1, so Barrel 2 at index 2 has no partner.
    handler.Mission_OBJ.resize(0);
    handler.Assosiated_Obj.resize(2);
    const std::size_t mark = world.LogMark();
    pv::GunHit::Deal(world.Object("Generator"), 100);
    pv::GunHit::Deal(world.Object("Barrel 2"), 50);
    EXPECT_EQ(world.Runner().Progress, 1) << "the objective still advances";
    EXPECT_FALSE(world.Object("Generator").IsActiveSelf());
    EXPECT_FALSE(world.Object("Barrel 2").IsActiveSelf());
    EXPECT_TRUE(world.Object("Tank").IsActiveSelf());
    // The messages come in the order of the two hits, first the generator's and then the barrel's.
    EXPECT_EQ(world.Errors(mark),
              (std::vector<std::string>{
                  "RocketColisionChecker: Mission_OBJ has no object for level 0; give every level whose mission object "
                  "can be destroyed an entry",
                  "RocketColisionChecker: Explosives[2] has no object in Assosiated_Obj at the same index"}));
}

TEST(RocketColisionChecker, ATrafficCarRunningIntoItsObjectBreaksIntoSevenFlyingPiecesGoneAfterThreeSeconds) {
    CombatWorld world;
    world.StartLevel(0);
    pv::GameObject& car = world.Object("Traffic Car");
    const pv::Vec3 position = car.GetTransform().Position();
    const pv::Quat rotation = car.GetTransform().Rotation();
    // Copied before the crash, so that it can repeat the draws the handler is about to make from
    // the engine's generator.
    pv::Random draws = world.engine.GetRandom();
    const std::size_t mark = world.LogMark();
    world.RunIntoRoadBlock("Traffic Car");

    EXPECT_FALSE(car.IsActiveSelf());
    EXPECT_EQ(ExplosionPositions(world), std::vector<pv::Vec3>{position});
    // The root comes first and its children follow in hierarchy order. The impulses are replayed
    // in this order further down, so a changed order would pair pieces with the wrong draws.
    const std::vector<std::string> names = {"Wreck",          "Wreck Hood",     "Wreck Roof",    "Wreck Wheel FL",
                                            "Wreck Wheel FR", "Wreck Wheel RL", "Wreck Wheel RR"};
    std::vector<pv::Ref<pv::GameObject>> pieces;
    for (const std::string& name : names) {
        const auto found = world.AllNamed(name);
        ASSERT_EQ(found.size(), 1u) << name;
        // Held as Refs because the pieces are destroyed before the last check asks for them.
        pieces.emplace_back(*found[0]);
        EXPECT_EQ(found[0]->GetTransform().Parent(), nullptr) << name << " is set loose";
        EXPECT_NE(found[0]->Get<pv::Rigidbody>(), nullptr) << name;
    }
    const pv::Quat wreckRotation = pieces[0]->GetTransform().Rotation();
    // The dot product of two unit quaternions is 1 when they are equal, which compares the
    // rotations in one number.
    EXPECT_NEAR(glm::dot(wreckRotation, rotation), 1, 1e-5f) << "the wreck takes the car's rotation";
    EXPECT_NEAR(glm::distance(pieces[0]->GetTransform().Position(), position), 0, 1e-4f);

    // One impulse per piece, in hierarchy order, each drawn x, y, z within the stated ranges; a
    // piece of 1 kg leaves with it as its velocity, plus a step of gravity.
    world.Frames(1);
    const float step = static_cast<float>(world.engine.GetClock().FixedDeltaTime());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // Three separate statements fix the order x, y, z. As arguments of one call they could be
        // evaluated in any order and would no longer match the handler's draws, 21 in total for
        // seven pieces.
        const float x = draws.Range(-10.0f, 10.0f);
        const float y = draws.Range(0.0f, 10.0f);
        const float z = draws.Range(-10.0f, 10.0f);
        EXPECT_TRUE(x >= -10 && x <= 10 && y >= 0 && y <= 10 && z >= -10 && z <= 10);
        const pv::Vec3 v = pieces[i]->Get<pv::Rigidbody>()->Velocity();
        EXPECT_NEAR(v.x, x, 1e-3f);
        // One physics step of gravity has already slowed the rise. At a step of 0.02 s, for
        // example, that would be about 0.2 off the drawn y.
        EXPECT_NEAR(v.y, y - 9.81f * step, 1e-2f);
        EXPECT_NEAR(v.z, z, 1e-3f);
    }

    EXPECT_EQ(world.TimesHeard("expsound"), 0) << "no sound for a traffic car";
    EXPECT_EQ(world.Runner().Progress, 0);
    EXPECT_EQ(world.Errors(mark), std::vector<std::string>{});

    world.Seconds(1.9);
    EXPECT_EQ(world.AllNamed("Explosion").size(), 1u);
    world.Seconds(0.2);
    EXPECT_EQ(world.AllNamed("Explosion").size(), 0u) << "the effect removes itself after its 2 s";
    for (const auto& piece : pieces) EXPECT_TRUE(piece);
    // The waits add up to 3 seconds, and the two frames run since the crash carry the time past
    // the pieces' limit.
    world.Seconds(0.9);
    for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_FALSE(pieces[i]) << names[i];
}

TEST(RocketColisionChecker, OnlyTrafficCarsAreSmashed) {
    CombatWorld world;
    world.StartLevel(0);
    // Takes the same contact path as the traffic car, so the different tag alone decides that
    // nothing is smashed.
    world.RunIntoRoadBlock("Barrel 0");
    EXPECT_TRUE(world.Object("Barrel 0").IsActiveSelf());
    EXPECT_TRUE(world.AllNamed("Wreck").empty());
    EXPECT_TRUE(world.AllNamed("Explosion").empty());
}

TEST(bulletsManager, FillsItsCountersInLevelOneOnly) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        CombatWorld world;
        // The counters are static and outlive a world. Without the reset, the 10 from level 1
        // would still be there in the round for level 2.
        bulletsManager::Count1 = bulletsManager::Count2 = bulletsManager::Count3 = 0;
        // Set before the component is added, because the level is read when it starts, during the
        // frame below.
        GlobalScripts::CurrLevelIndex = level;
        world.engine.CreateObject("Ammo").Add<bulletsManager>();
        world.Frames(1);
        const int expected = level == 1 ? 10 : 0;
        EXPECT_EQ(bulletsManager::Count1, expected);
        EXPECT_EQ(bulletsManager::Count2, expected);
        EXPECT_EQ(bulletsManager::Count3, expected);
    }
}

TEST(RocketColisionChecker, WithoutTheHandlersTheDeathStepStopsWithOneNamedErrorLine) {
    CombatWorld world;
    world.StartLevel(0);
    world.Object("Road Block").SetTag("Untagged");
    world.Object("Kit Explosion Handler").SetTag("Untagged");
    const std::size_t mark = world.LogMark();
    // Each hit has its own Guard, so the failure of the first does not keep the second from
    // running.
    world.engine.Guard("test", [&] { pv::GunHit::Deal(world.Object("Barrel 2"), 50); });
    // 500 points use up the tank's HP in one hit, which brings the damage model to its own lookup
    // of the handler.
    world.engine.Guard("test", [&] { pv::GunHit::Deal(world.Object("Tank Body"), 500); });
    const auto errors = world.Errors(mark);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("the object tagged \"control\" is missing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("the object tagged \"controls\" is missing"), std::string::npos) << errors[1];
    // The death step ended at the failed lookup, before the tank was switched off.
    EXPECT_TRUE(world.Object("Tank").IsActiveSelf());
}
