// The four graphs on small hand-built scenes, their events fed as the player's contacts would.
#include <gtest/gtest.h>

#include "graphs/active_anim_Component.h"
#include "graphs/lift_make_your_lift_Component.h"
#include "graphs/lift_module_Component.h"
#include "graphs/push_Component.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/scripting/TriggerEvents.h"
#include "tests/graphs/GraphWorld.h"

namespace {

using pv::KeyCode;
using pv::Vec3;

// Height between two neighbouring stops; the three-floor lift has them at y 0, 3.2 and 6.4.
constexpr float kFloor = 3.2f;

// Compares world positions axis by axis, with a tolerance of a thousandth because a moving car
// reaches its stop through float steps.
void ExpectAt(const pv::GameObject& o, Vec3 at) {
    const Vec3 p = o.GetTransform().Position();
    EXPECT_NEAR(p.x, at.x, 1e-3f);
    EXPECT_NEAR(p.y, at.y, 1e-3f);
    EXPECT_NEAR(p.z, at.z, 1e-3f);
}

/// A three-floor lift built the way the lift builder expects: call zones on each floor, and the
/// car zones two levels below the root.
class LiftBuilderTest : public GraphWorld {
protected:
    // The object names matter: the graph finds the player, the car and the zones by them. The
    // objects are made before the host, so they are there when the first frame hooks the graph up.
    LiftBuilderTest() {
        player = &Object("First Person Controller");
        root = &Object("tower lift", {10, 0, 0});
        car = &Object("lift_active", {10, 0, 0}, root);
        for (int i = 0; i < 3; ++i) {
            // The zones hang below a floor and the floor below the root, while the car is a direct
            // child of the root; from a zone the graph has to climb two levels to reach the car.
            pv::GameObject& floor = Object("floor " + std::to_string(i), {10, i * kFloor, 0}, root);
            callZones[i] = &Object("detect_floor", {10, i * kFloor, 0}, &floor);
            const char* carZone = i == 0 ? "detect_lift_1st" : i == 2 ? "detect_lift_last" : "detect_lift_middle";
            carZones[i] = &Object(carZone, {10, i * kFloor, 0}, &floor);
        }
        host = &Object("lift graph").Add<lift_make_your_lift_Component>();
        // The keys are handed over as plain integers, and before the first frame.
        host->SetTOP(static_cast<int>(KeyCode::UpArrow));
        host->SetBOTTOM(static_cast<int>(KeyCode::DownArrow));
        Frames(1); // the hook-up
    }
    lift_make_your_lift& Graph() { return *host->GetGraph(); }
    // Feeds the trigger event within the frame in which the key went down. With a second frame in
    // between, the press would no longer count.
    void PressInside(KeyCode key, pv::GameObject& zone) {
        input.Press(key);
        Frames(1);
        Graph().Instance_WhileInsideTrigger_0(zone);
    }

    pv::GameObject* player = nullptr;
    pv::GameObject* root = nullptr;
    pv::GameObject* car = nullptr;
    pv::GameObject* callZones[3] = {};
    pv::GameObject* carZones[3] = {};
    lift_make_your_lift_Component* host = nullptr;
};

TEST_F(LiftBuilderTest, TheGraphListensToThePlayersTriggers) {
    // The fixture does not add this component to the player; the graph's hook-up does.
    EXPECT_NE(player->Get<pv::TriggerEvents>(), nullptr);
    EXPECT_TRUE(player->Get<pv::TriggerEvents>()->Always());
}

TEST_F(LiftBuilderTest, ACallZoneBringsTheCarAtOnce) {
    Graph().Instance_OnEnterTrigger_0(*callZones[2]);
    // No frame has run since the event, so the car is placed and not moved over time: y is 6.4
    // straight away.
    ExpectAt(*car, {10, 2 * kFloor, 0});
}

TEST_F(LiftBuilderTest, AKeyInACarZoneMovesTheCarAFloorInTwoSeconds) {
    PressInside(KeyCode::UpArrow, *carZones[0]);
    Frames(60); // 1 s: half way
    EXPECT_NEAR(car->GetTransform().Position().y, kFloor / 2, 0.1f);
    // 130 frames in all for a trip of 120, so the car has arrived and must also have stopped
    // there.
    Frames(70);
    ExpectAt(*car, {10, kFloor, 0});

    PressInside(KeyCode::DownArrow, *carZones[1]); // the middle zone goes both ways
    Frames(130);
    ExpectAt(*car, {10, 0, 0});
}

TEST_F(LiftBuilderTest, KeysOnlyCountInTheirZonesAndInTheFrameOfThePress) {
    PressInside(KeyCode::DownArrow, *carZones[0]); // down does nothing on the first floor
    PressInside(KeyCode::UpArrow, *carZones[2]);   // up does nothing on the last
    // Longer than a full trip, so a move started by either press would be visible by now.
    Frames(130);
    ExpectAt(*car, {10, 0, 0});

    input.Press(KeyCode::UpArrow); // a press with no car zone around
    Frames(2);
    Graph().Instance_WhileInsideTrigger_0(*carZones[0]); // the frame of the press is over
    Frames(130);
    ExpectAt(*car, {10, 0, 0});
}

TEST_F(LiftBuilderTest, ADestroyedHostLeavesNoListenerBehind) {
    engine.Destroy(host->GetGameObject());
    Frames(1);
    pv::GameObject& zone = *callZones[1];
    zone.Add<pv::BoxCollider>().SetTrigger(true);
    // The listener component lives on the player and outlasts the graph's host, so the event can
    // still be sent. A handler left behind would put the car at y 3.2.
    player->Get<pv::TriggerEvents>()->OnTriggerEnter(*zone.Get<pv::BoxCollider>());
    ExpectAt(*car, {10, 0, 0});
}

class LiftModuleTest : public GraphWorld {
protected:
    LiftModuleTest() {
        Object("First Person Controller");
        // The root stands at y 1 and not at 0, so a stop worked out without the root's position
        // would show up as an error.
        root = &Object("module lift", {0, 1, 0});
        car = &Object("lift_active", {0, 1, 0}, root);
        call1 = &Object("detect_01", {0, 1, 0}, root);
        call2 = &Object("detect_02", {0, 1 + kFloor, 0}, root);
        // `up` and `down` name the direction of travel: the zone that sends the car up is at the
        // lower stop, the one that sends it down at the upper.
        up = &Object("detect_lift_01", {0, 1, 0}, root);
        down = &Object("detect_lift_02", {0, 1 + kFloor, 0}, root);
        host = &Object("module graph").Add<lift_module_Component>();
        Frames(1);
    }
    lift_module& Graph() { return *host->GetGraph(); }

    pv::GameObject *root = nullptr, *car = nullptr, *call1 = nullptr, *call2 = nullptr, *up = nullptr, *down = nullptr;
    lift_module_Component* host = nullptr;
};

TEST_F(LiftModuleTest, CallZonesAndTapsMoveTheCarBetweenItsTwoStops) {
    Graph().Instance_OnEnterTrigger_0(*call2);
    ExpectAt(*car, {0, 1 + kFloor, 0});

    input.Press(KeyCode::PointerPrimary);
    Frames(1);
    Graph().Instance_WhileInsideTrigger_0(*down);
    // The trip takes 2 s, 120 frames; five more let it settle.
    Frames(125);
    ExpectAt(*car, {0, 1, 0}); // the lower stop is the root itself

    // A car standing anywhere travels to the exact stop.
    car->GetTransform().SetPosition({0, 2, 0});
    input.Press(KeyCode::PointerPrimary);
    Frames(1);
    Graph().Instance_WhileInsideTrigger_0(*up);
    Frames(125);
    // From y 2 the car ends at 4.2. A trip of one floor height from where it stood would have
    // ended at 5.2.
    ExpectAt(*car, {0, 1 + kFloor, 0});
}

TEST_F(LiftModuleTest, ACallZoneCreatedAfterTheHookUpStillCountsByName) {
    pv::GameObject& secondLift = Object("second lift", {20, 0, 0});
    pv::GameObject& secondCar = Object("lift_active", {20, 0, 0}, &secondLift);
    // Made after the fixture's frame, so the hook-up can't have collected it; it has to be
    // recognised by its name when the event arrives.
    pv::GameObject& lateZone = Object("detect_02", {20, 5, 0}, &secondLift);
    Graph().Instance_OnEnterTrigger_0(lateZone);
    // Two cars now share the name lift_active. The one under the zone's own parent moves, and the
    // first lift stays where it was.
    ExpectAt(secondCar, {20, 5, 0});
    ExpectAt(*car, {0, 1, 0});
}

TEST_F(GraphWorld, WithoutThePlayerTheLiftsNeverReact) {
    pv::GameObject& root = Object("lift");
    pv::GameObject& car = Object("lift_active", {}, &root);
    pv::GameObject& zone = Object("detect_01", {0, 4, 0}, &root);
    auto& host = Object("module graph").Add<lift_module_Component>();
    Frames(1);
    // The player was looked up during the hook-up and not found, so there is nothing to listen to.
    EXPECT_FALSE(host.GetGraph()->local_29.value);
    zone.Add<pv::BoxCollider>().SetTrigger(true);
    Frames(3);
    // The zone is at y 4, where a car that had reacted would be.
    ExpectAt(car, {0, 0, 0});
}

TEST_F(GraphWorld, PushShovesTaggedBodiesAlongTheMoveDirection) {
    pv::GameObject& walker = Object("walker");
    auto& host = walker.Add<push_Component>();
    pv::GameObject& crate = Object("crate", {0, 0, 2});
    crate.SetTag("push");
    crate.Add<pv::BoxCollider>();
    auto& body = crate.Add<pv::Rigidbody>();
    // Without gravity the push is the one thing here that sets the crate moving.
    body.SetUseGravity(false);
    pv::GameObject& wall = Object("wall", {0, 0, 4});
    wall.Add<pv::BoxCollider>();
    Frames(1);

    pv::ControllerHit hit;
    hit.gameObject = crate;
    hit.moveDirection = {0, 0, 1};
    host.GetGraph()->Instance_OnHit_0(hit);
    hit.gameObject = wall; // untagged: ignored silently
    host.GetGraph()->Instance_OnHit_0(hit);
    Frames(10);
    EXPECT_GT(crate.GetTransform().Position().z, 2.0f);
    // The move direction is along z, so x must not change.
    EXPECT_NEAR(crate.GetTransform().Position().x, 0.0f, 1e-4f);
    // The wall has neither the tag nor a Rigidbody, and hitting it must not produce a message from
    // the graph.
    EXPECT_EQ(LogCount("Quorvo"), 0);
}

class AnimationTriggerTest : public GraphWorld {
protected:
    // Builds a door with 1 s clips in the given order, which matters because the graph plays the
    // second one. The clips go in before the graph's host, whose first frame then finds them in
    // place.
    pv::Animation& Door(std::initializer_list<const char*> clips) {
        door = &Object("door");
        auto& player = door->Add<pv::Animation>();
        for (const char* name : clips) {
            auto& clip = static_cast<pv::AnimationClip&>(
                engine.Assets().Add(std::string("anims/") + name, pv::AnimationClip::Make(name, 1.0f)));
            player.AddClip(&clip, name);
        }
        host = &door->Add<active_anim_Component>();
        Frames(1);
        return player;
    }
    pv::GameObject* door = nullptr;
    active_anim_Component* host = nullptr;
};

TEST_F(AnimationTriggerTest, EntryPlaysTheSecondClipForwardAndExitBackwards) {
    pv::Animation& player = Door({"Idle", "Open"});
    pv::GameObject& visitor = Object("visitor");
    // The handlers are called directly, so neither the door nor the visitor needs a collider.
    host->GetGraph()->Instance_OnEnterTrigger_11(visitor);
    EXPECT_TRUE(player.IsPlaying("Open"));
    EXPECT_FALSE(player.IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(player.State("Open")->speed, 1.0f);
    // A third of a second into the 1 s clip. The exit below must still put the time at 1.0 and not
    // run back from 0.33.
    Frames(20);
    host->GetGraph()->Instance_OnExitTrigger_11(visitor); // jumps to the end, runs backwards
    EXPECT_FLOAT_EQ(player.State("Open")->speed, -1.0f);
    EXPECT_FLOAT_EQ(player.State("Open")->time, 1.0f);
    // Running back from the end takes 60 frames, so after 70 the clip has finished by itself.
    Frames(70);
    EXPECT_FALSE(player.IsPlaying("Open"));
}

TEST_F(AnimationTriggerTest, AnOwnerWithOneClipPlaysNothing) {
    pv::Animation& player = Door({"Idle"});
    host->GetGraph()->Instance_OnEnterTrigger_11(Object("visitor"));
    // There is no second clip to choose, and the graph must not fall back to Idle.
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(host->GetGraph()->local_4, "");
}

} // namespace
