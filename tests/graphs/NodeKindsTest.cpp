// The node kinds the graphs are made of, and the trigger-event component's counter.
#include <gtest/gtest.h>

#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/scripting/TriggerEvents.h"
#include "platform/scripting/nodes/AddForce.h"
#include "platform/scripting/nodes/CompareGameObjects.h"
#include "platform/scripting/nodes/GameObjectHasTag.h"
#include "platform/scripting/nodes/GetChildrenByName.h"
#include "platform/scripting/nodes/GetObjectFromList.h"
#include "platform/scripting/nodes/GetParent.h"
#include "platform/scripting/nodes/MoveToLocationRelative.h"
#include "platform/scripting/nodes/PlayAnimation.h"
#include "tests/graphs/GraphWorld.h"

namespace {

using pv::Vec3;

// Adds nothing to GraphWorld but the suite name. GoogleTest builds a new fixture object for each
// test, so no test may count on objects made by another.
class NodeKindsTest : public GraphWorld {};

// With a TotalTime of 0 the move is done inside In: the car lands on the source position plus
// Location, (1, 0, 0) + (0, 3.2, 0) = (1, 3.2, 0). It starts at (5, 5, 5), so all three components
// have to change. Finished stays silent in In and in the ten updates after it, so whatever waits
// for Finished does not run after an instant move.
TEST_F(NodeKindsTest, ARelativeMoveOfNoTimePlacesAtOnceAndNeverFinishes) {
    pv::GameObject& car = Object("car", {5, 5, 5});
    pv::GameObject& zone = Object("zone", {1, 0, 0});
    pv::MoveToLocationRelative move;
    int finished = 0;
    move.Finished.Attach([&] { ++finished; });
    move.Target = {car};
    move.Source = zone;
    move.Location = {0, 3.2f, 0};
    move.TotalTime = 0;
    move.In();
    EXPECT_EQ(car.GetTransform().Position(), Vec3(1, 3.2f, 0));
    for (int i = 0; i < 10; ++i) move.Update(engine);
    EXPECT_EQ(finished, 0);
}

TEST_F(NodeKindsTest, ARelativeMoveEndsWhereItsMovingSourceEndsAndFinishesOnce) {
    engine.RunFrame(); // a frame time for the clock
    pv::GameObject& car = Object("car", {0, 0, 0});
    pv::GameObject& root = Object("root", {0, 0, 0});
    pv::MoveToLocationRelative move;
    int finished = 0;
    move.Finished.Attach([&] { ++finished; });
    move.Target = {car};
    move.Source = root;
    move.Location = {0, 3.2f, 0};
    move.TotalTime = 0.5f;
    move.In();
    // One update covers only part of the 0.5 s, so the height must lie strictly between 0 and 3.2.
    move.Update(engine);
    EXPECT_GT(car.GetTransform().Position().y, 0.0f);
    EXPECT_LT(car.GetTransform().Position().y, 3.2f);
    root.GetTransform().SetPosition({10, 0, 0}); // the end point follows the source
    // No frame runs between these calls, so they all go by the frame time set at the top. The
    // surplus updates past the end of the move check that Finished is not raised again and that
    // the car rests at (10, 0, 0) + (0, 3.2, 0).
    for (int i = 0; i < 60; ++i) move.Update(engine);
    EXPECT_NEAR(car.GetTransform().Position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(car.GetTransform().Position().y, 3.2f, 1e-4f);
    EXPECT_EQ(finished, 1);
}

// Source is left unset while Target and a TotalTime of 1 are given, so only the missing source can
// hold the move back. The car keeps its place and Finished is not raised.
TEST_F(NodeKindsTest, ARelativeMoveWithoutSourceDoesNothing) {
    pv::GameObject& car = Object("car", {2, 0, 0});
    pv::MoveToLocationRelative move;
    int finished = 0;
    move.Finished.Attach([&] { ++finished; });
    move.Target = {car};
    move.TotalTime = 1;
    move.In();
    for (int i = 0; i < 100; ++i) move.Update(engine);
    EXPECT_EQ(car.GetTransform().Position(), Vec3(2, 0, 0));
    EXPECT_EQ(finished, 0);
}

TEST_F(NodeKindsTest, CompareGameObjects) {
    pv::GameObject& a = Object("zone");
    pv::GameObject& sameName = Object("zone");
    pv::GameObject& other = Object("elsewhere");
    other.SetTag("zone");
    struct Case {
        pv::GameObject* a;
        pv::GameObject* b;
        bool byTag, byName, same;
    } cases[] = {
        {&a, &a, false, false, true},      {&a, &sameName, false, false, false}, {&a, &sameName, false, true, true},
        {&a, &other, false, true, false},  {&a, &other, true, false, false},     {&a, &sameName, true, true, true},
        {&a, nullptr, false, true, false}, {nullptr, &a, false, true, false},
    };
    // With both flags off only the very same object counts as equal. With a flag on, that property
    // decides: "zone" and "elsewhere" differ by name, and they differ by tag as well, because the
    // tag "zone" on the second is not held against the first one's name. With both flags on, two
    // untagged objects of one name are the same.
    for (const Case& c : cases) {
        pv::CompareGameObjects node;
        node.A = c.a;
        node.B = c.b;
        node.CompareByTag = c.byTag;
        node.CompareByName = c.byName;
        node.In(engine);
        EXPECT_EQ(node.Same, c.same);
        // The two outputs are opposites in every row, so a null on either side has to come out as
        // Different and not leave both false.
        EXPECT_EQ(node.Different, !c.same);
    }
    // The counts cover the whole loop. One row has a null B and one a null A, so each message is
    // due once.
    EXPECT_EQ(LogCount("Quorvo: Compare GameObjects B is null"), 1);
    EXPECT_EQ(LogCount("Quorvo: Compare GameObjects A is null"), 1);
}

TEST_F(NodeKindsTest, ChildrenByNameFindsDirectChildrenInOrderUnlessRecursive) {
    pv::GameObject& root = Object("root");
    pv::GameObject& floor = Object("floor", {}, &root);
    pv::GameObject& deep = Object("lift_active", {}, &floor);
    pv::GameObject& first = Object("lift_active", {}, &root);
    pv::GameObject& second = Object("lift_active", {}, &root);
    pv::GetChildrenByName node;
    node.Target = root;
    node.Name = "lift_active";
    node.In(engine);
    EXPECT_EQ(node.ChildCount, 2);
    EXPECT_EQ(node.FirstChild.Get(), &first);
    EXPECT_EQ(node.Children[1].Get(), &second);

    node.Recursive = true;
    // The node is used again without being reset: a count of 3, not 2 + 3, shows that In replaces
    // the earlier result.
    node.In(engine);
    ASSERT_EQ(node.ChildCount, 3);
    EXPECT_EQ(node.Children[0].Get(), &deep); // the matches below a child come first

    // Excludes turns the name test round. Of the three direct children only "floor" is not called
    // "lift_active".
    node.Recursive = false;
    node.SearchMethod = pv::ChildSearchMethod::Excludes;
    node.In(engine);
    EXPECT_EQ(node.FirstChild.Get(), &floor);

    // An emptied Target must clear ChildrenFound, even though the node has just run with a valid
    // one, and it logs one warning.
    node.Target = {};
    node.In(engine);
    EXPECT_FALSE(node.ChildrenFound);
    EXPECT_EQ(LogCount("Quorvo: (Node - Get Children By Name): The specified Target GameObject could not be found"), 1);
}

TEST_F(NodeKindsTest, GetParentWithoutParentWarnsAndGivesNothing) {
    pv::GetParent node;
    node.Target = Object("alone");
    node.In(engine);
    EXPECT_FALSE(node.Parent);
    EXPECT_EQ(
        LogCount("Quorvo: (Node - Get Parent): The specified Target GameObject does not have a parent (was null)."), 1);
}

// HasAllTags needs every listed tag, HasTag just one. MissingTags stays false for "push" and
// "enemy" although the crate lacks "enemy", so one match is enough to keep it off.
TEST_F(NodeKindsTest, HasTagAndAddForce) {
    pv::GameObject& crate = Object("crate");
    crate.SetTag("push");
    pv::GameObjectHasTag has;
    has.Object = crate;
    has.Tag = {"push"};
    has.In();
    EXPECT_TRUE(has.HasAllTags);
    EXPECT_TRUE(has.HasTag);
    has.Tag = {"push", "enemy"};
    has.In();
    EXPECT_FALSE(has.HasAllTags);
    EXPECT_TRUE(has.HasTag);
    EXPECT_FALSE(has.MissingTags);

    // The crate was given no rigid body, so In can only log its warning.
    pv::AddForce force;
    force.Target = crate;
    force.In(engine);
    EXPECT_EQ(LogCount("Quorvo: (Node - Add Force) The specified Target GameObject does not have a Rigid Body "
                       "Component, so no force could be added."),
              1);
}

TEST_F(NodeKindsTest, AListItemPastTheEndIsEmpty) {
    pv::GetObjectFromList node;
    node.List = {"Idle"};
    node.Index = 1;
    // Filled in beforehand so that a node which merely leaves its output alone on a bad index
    // would fail the check.
    node.SelectedObject = "stale";
    node.In();
    EXPECT_EQ(node.SelectedObject, "");
    node.Index = -1;
    node.In();
    EXPECT_EQ(node.SelectedObject, "");
    node.List = {"Idle", "Open"};
    node.Index = 1;
    node.In();
    EXPECT_EQ(node.SelectedObject, "Open");
}

TEST_F(NodeKindsTest, PlayingBackwardsStartsAtTheClipsEnd) {
    pv::GameObject& door = Object("door");
    auto& player = door.Add<pv::Animation>();
    auto& clip =
        static_cast<pv::AnimationClip&>(engine.Assets().Add("anims/Open", pv::AnimationClip::Make("Open", 1.5f)));
    player.AddClip(&clip, "Open");
    pv::PlayAnimation node;
    int finished = 0;
    node.Finished.Attach([&] { ++finished; });
    node.Target = {door};
    node.Animation = "Open";
    node.SpeedFactor = -1;
    node.In();
    // Checked before any frame has run: a negative factor must start the state at the clip's
    // length, 1.5, since from time 0 there would be nothing left to play backwards.
    EXPECT_TRUE(player.IsPlaying("Open"));
    EXPECT_FLOAT_EQ(player.State("Open")->time, 1.5f);
    EXPECT_FLOAT_EQ(player.State("Open")->speed, -1.0f);
    Frames(120);
    // The frames move the player on, and this one update after it has stopped is enough for the
    // node to raise Finished.
    node.Update();
    EXPECT_FALSE(player.IsPlaying("Open"));
    EXPECT_EQ(finished, 1);
    node.Animation = "Missing"; // skipped silently
    node.In();
    EXPECT_EQ(LogCount("Quorvo"), 0);
}

TEST_F(NodeKindsTest, TheTriggerCounterIsSharedByItsThreeEventsAndZeroMeansAlways) {
    pv::GameObject& host = Object("host");
    auto& events = host.Add<pv::TriggerEvents>();
    pv::GameObject& other = Object("other");
    auto& collider = other.Add<pv::BoxCollider>();
    int raised = 0;
    events.onEnter.Attach([&](pv::GameObject&) { ++raised; });
    events.onInside.Attach([&](pv::GameObject&) { ++raised; });
    events.onExit.Attach([&](pv::GameObject&) { ++raised; });

    // Two calls are allowed in total, not two per event: enter and stay use them up and the exit
    // raises nothing.
    events.SetTimesToTrigger(2);
    events.OnTriggerEnter(collider);
    events.OnTriggerStay(collider);
    events.OnTriggerExit(collider);
    EXPECT_EQ(raised, 2);

    // A limit of 0 lifts the block left by the used-up counter, so all 100 stays are raised: 2 +
    // 100 = 102.
    events.SetTimesToTrigger(0);
    for (int i = 0; i < 100; ++i) events.OnTriggerStay(collider);
    EXPECT_EQ(raised, 102);
}

} // namespace
