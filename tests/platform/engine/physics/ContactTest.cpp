/*
 * Checks the messages that touching colliders send and what a raycast meets. Most tests place
 * boxes and balls, run frames and compare the journal with an exact list, so order, count and
 * receiver all matter. Take hands over what was recorded since the last call, which lets a test
 * check one phase at a time. Contacts come from overlap and falling, or are injected between
 * colliders that stand apart.
 */
#include "tests/platform/engine/physics/PhysicsFixture.h"

using namespace pv;
using namespace pv::physicstest;

namespace {

class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, TriggerSendsEnterStayEveryStepAndExitOnBothSides) {
    Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& ball = Ball("ball", {0, 0, -5}, 0.5f, 1, true);
    Frames(2);
    EXPECT_TRUE(Take().empty());

    ball.GetTransform().SetPosition({0, 0, 0});
    Frames(3);
    // The first of the three frames gives Enter and the other two Stay, each sent to both sides
    // with the zone first.
    EXPECT_EQ(Take(), (Journal{"zone:Enter:ball", "ball:Enter:zone", "zone:Stay:ball", "ball:Stay:zone",
                               "zone:Stay:ball", "ball:Stay:zone"}));

    ball.GetTransform().SetPosition({0, 0, 5});
    Frames(2);
    EXPECT_EQ(Take(), (Journal{"zone:Exit:ball", "ball:Exit:zone"}));
}

TEST_F(ContactTest, CollisionBeginFiresOncePerContactOnBothSides) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& ball = Ball("ball", {0, 1, 0}, 0.5f, 1);
    Frames(120); // falls, lands and rests
    EXPECT_EQ(Take(), (Journal{"ground:Begin:ball", "ball:Begin:ground"}));
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);

    // Lifted off and dropped again: a new contact, a new begin.
    ball.GetTransform().SetPosition({0, 2, 0});
    // The ball starts its second fall at rest, with no speed left from before.
    ball.Get<Rigidbody>()->SetVelocity({0, 0, 0});
    Frames(120);
    EXPECT_EQ(Take(), (Journal{"ground:Begin:ball", "ball:Begin:ground"}));
}

TEST_F(ContactTest, LeavingTheWorldInsideATriggerSendsItsExit) {
    // Each case takes the ball out in its own way and lists what the zone, and the zone alone,
    // must hear in the next frame.
    struct Case {
        const char* name;
        void (*leave)(Engine&, GameObject&);
        Journal expected;
    };
    const Case cases[] = {
        // Deactivation ends the contact at once.
        {"deactivate", [](Engine&, GameObject& go) { go.SetActive(false); }, {"zone:Exit:ball"}},
        // A destroy takes effect at the end of the frame: the zone still sees it stay in that frame.
        {"destroy", [](Engine& e, GameObject& go) { e.Destroy(go); }, {"zone:Stay:ball", "zone:Exit:ball"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
        GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f, 1, true);
        Frames(1);
        EXPECT_EQ(Take(), (Journal{"zone:Enter:ball", "ball:Enter:zone"}));
        // A destroyed ball leaves this handle empty, so the clean-up below skips it; a deactivated
        // ball still exists and has to be destroyed before the next case.
        const Ref<GameObject> ballRef(ball);
        c.leave(engine, ball);
        Frames(1);
        EXPECT_EQ(Take(), c.expected);
        Frames(1);
        EXPECT_TRUE(Take().empty());
        const Ref<GameObject> rest[] = {&zone, ballRef};
        for (const Ref<GameObject>& go : rest)
            if (go) engine.Destroy(*go);
        Frames(1);
    }
}

TEST_F(ContactTest, LayerMatrixFiltersContactsAndALayerChangeTakesEffect) {
    // Switches off contacts between layers 0 and 8. The ball overlaps the zone the whole time, so
    // only its layer changes can start or end the contact.
    world.Layers().SetCollides(0, 8, false);
    Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& ball = Ball("ball", {0, 0, 0}, 0.5f, 1, true);
    ball.SetLayer(8);
    Frames(2);
    EXPECT_TRUE(Take().empty());

    ball.SetLayer(3);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"zone:Enter:ball", "ball:Enter:zone"}));
    ball.SetLayer(8);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"zone:Exit:ball", "ball:Exit:zone"}));
}

TEST_F(ContactTest, InjectedContactsActLikeRealOnes) {
    // The boxes stand 10 apart, so the only contacts are the injected ones.
    GameObject& zone = Box("zone", {0, 0, 0}, {1, 1, 1}, true);
    GameObject& wall = Box("wall", {10, 0, 0}, {1, 1, 1});
    GameObject& player = Box("player", {-10, 0, 0}, {1, 1, 1});
    auto& zoneCol = *zone.Get<Collider>();
    auto& playerCol = *player.Get<Collider>();

    // A touch: enter and exit in the next step.
    world.InjectContact(zoneCol, playerCol, 0);
    EXPECT_TRUE(Take().empty());
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"zone:Enter:player", "player:Enter:zone", "zone:Exit:player", "player:Exit:zone"}));
    Frames(1);
    EXPECT_TRUE(Take().empty());

    // A held touch of three steps.
    world.InjectContact(zoneCol, playerCol, 3 * engine.GetClock().FixedDeltaTime());
    // Enter comes in the first step, Stay in the next two and Exit in the fourth; the fifth frame
    // must add nothing.
    Frames(5);
    EXPECT_EQ(Take(), (Journal{"zone:Enter:player", "player:Enter:zone", "zone:Stay:player", "player:Stay:zone",
                               "zone:Stay:player", "player:Stay:zone", "zone:Exit:player", "player:Exit:zone"}));

    // Two solid colliders: one collision begin each.
    world.InjectContact(*wall.Get<Collider>(), playerCol, 0);
    // Unlike a trigger pair, two solids record nothing when the touch ends.
    Frames(2);
    EXPECT_EQ(Take(), (Journal{"wall:Begin:player", "player:Begin:wall"}));
}

TEST_F(ContactTest, RaycastHonoursTheLayerMaskAndTriggers) {
    // Seen from the origin, the boxes' front faces lie at z 4.5 for near, 2.5 for zone and 9.5 for
    // far.
    Box("near", {0, 0, 5}, {1, 1, 1}).SetLayer(2);
    Box("zone", {0, 0, 3}, {1, 1, 1}, true);
    Box("far", {0, 0, 10}, {1, 1, 1});
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, kForward, 100, hit));
    EXPECT_EQ(hit.gameObject->Name(), "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);

    // Leaves out layer 2, so the ray passes through near and meets far.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, kForward, 100, hit, ~LayerMatrix::Bit(2)));
    EXPECT_EQ(hit.gameObject->Name(), "far");
    ASSERT_TRUE(world.Raycast({0, 0, 0}, kForward, 100, hit, kAllLayers, true));
    EXPECT_EQ(hit.gameObject->Name(), "zone");
    // A length of 4 falls short of near's face at 4.5, and the zone at 2.5 does not count, as
    // triggers are skipped unless asked for.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kForward, 4, hit));
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, kForward, 100).size(), 2u);
}

} // namespace
