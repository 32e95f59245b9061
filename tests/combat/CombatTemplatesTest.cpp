/*
 * Loads the templates scene and spawns copies of its entries by name, to check that a copy comes
 * out complete: tag, hit points, collider, and a health bar parented under the copy itself and not
 * shared with the original. The fixture owns the CombatWorld, and Spawn is the path from template
 * to live object in both tests. The second test also lets game time run to see the explosion
 * remove itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/DamageManager.h"
#include "platform/kit/CharacterHealth.h"
#include "tests/combat/CombatWorld.h"

namespace {

/// The reusable templates file, loaded on its own (it places nothing).
class CombatTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(world.engine.Scenes().LoadFileNow(
            std::string(PVGAME_TEST_DIR) + "/combat/fixtures/scenes/CombatTemplates.json", error))
            << error;
    }
    // Throws on an unknown name because it returns a reference and so has no empty result to give.
    // The frame it runs lets the copy start up before a test reads its fields.
    pv::GameObject& Spawn(std::string_view name, pv::Vec3 at = {0, 0, 0}) {
        pv::GameObject* original = world.engine.Scenes().Active().FindTemplate(name);
        if (!original) throw std::runtime_error("no template " + std::string(name));
        pv::GameObject& copy = world.engine.Spawn(*original, at, pv::Quat(1, 0, 0, 0));
        world.Frames(1);
        return copy;
    }
    CombatWorld world;
};

} // namespace

TEST_F(CombatTemplates, EachVehicleCarriesItsTagsHitPointsAndItsOwnBar) {
    struct Case {
        const char* name;
        const char* tag;
        int hp;
    };
    for (const Case& c : {Case{"Tank", "tank", 500}, Case{"Car", "car1", 400}, Case{"Turret", "turret", 400},
                          Case{"Armoured Drone", "enemy", 400}}) {
        SCOPED_TRACE(c.name);
        pv::GameObject& copy = Spawn(c.name, {5, 0, 5});
        EXPECT_EQ(copy.Tag(), c.tag);
        DamageManager& damage = *copy.Get<DamageManager>();
        EXPECT_EQ(damage.HP, c.hp);
        ASSERT_TRUE(damage.heath_bar);
        EXPECT_TRUE(damage.heath_bar->GetTransform().IsChildOf(copy.GetTransform())) << "the copy's own bar";
        EXPECT_FLOAT_EQ(damage.heath_bar->GetTransform().LocalScale().x, 1);
        // Half the hit points must halve the bar whatever the tag: 250 of the tank's 500, or 200
        // of the car's 400, both leave a scale of 0.5.
        damage.ApplyDamage(c.hp / 2);
        EXPECT_NEAR(damage.heath_bar->GetTransform().LocalScale().x, 0.5f, 1e-5f);
        EXPECT_NE(copy.GetInChildren<pv::Collider>(), nullptr) << "gun hits need a collider";
    }
    EXPECT_FLOAT_EQ(Spawn("Health Bar").GetTransform().LocalScale().x, 1);
}

TEST_F(CombatTemplates, TheBarrelTheTrafficCarTheWreckAndTheExplosion) {
    pv::GameObject& barrel = Spawn("Explosive Barrel");
    EXPECT_EQ(barrel.Tag(), "explosive");
    EXPECT_NE(barrel.Get<pv::CharacterHealth>(), nullptr);
    EXPECT_NE(barrel.Get<pv::Collider>(), nullptr);

    pv::GameObject& car = Spawn("Traffic Car");
    EXPECT_EQ(car.Tag(), "TrafficCar");
    EXPECT_NE(car.Get<pv::Collider>(), nullptr);

    EXPECT_EQ(Spawn("Wreck").GetTransform().ChildCount(), 6);

    // A Ref turns false once its object is destroyed, so it can be tested after the effect has
    // gone. The two waits bracket a life of 2 seconds: present at 1.9, gone by 2.1.
    const pv::Ref<pv::GameObject> explosion(Spawn("Explosion"));
    world.Seconds(1.9);
    EXPECT_TRUE(explosion);
    world.Seconds(0.2);
    EXPECT_FALSE(explosion);
}
