/*
 * Checks how a character controller meets boxes: where a move ends, which hits it reports and
 * which contact messages follow. A helper creates the player with a probe that keeps the
 * controller's hits and writes to the shared journal. The tests call Move themselves and then
 * compare position, hits and journal.
 */
#include "tests/platform/engine/physics/PhysicsFixture.h"

using namespace pv;
using namespace pv::physicstest;

namespace {

class CharacterControllerTest : public PhysicsFixture {
protected:
    CharacterController& Player(Vec3 position) {
        GameObject& go = engine.CreateObject("player");
        go.GetTransform().SetPosition(position);
        auto& controller = go.Add<CharacterController>();
        probe = &go.Add<ContactProbe>(&journal);
        return controller;
    }
    // Null until Player has been called; it then points at the probe on the latest player.
    ContactProbe* probe = nullptr;
};

TEST_F(CharacterControllerTest, MoveStopsAtWallsSlidesAndReportsEveryColliderOnce) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    Box("wall", {0, 1, 3}, {20, 2, 1});
    CharacterController& player = Player({0, 1.05f, 0});
    Frames(1);

    // Forward and a little sideways, with gravity: the wall stops it, it slides along x.
    const Vec3 motion{1, -0.2f, 4};
    player.Move(motion);
    const Vec3 at = player.GetTransform().Position();
    EXPECT_NEAR(at.z, 2.5f - 0.5f - 0.01f, 0.02f); // wall face minus radius minus the contact offset
    EXPECT_GT(at.x, 0.9f);                         // the sideways part survives the slide
    EXPECT_NEAR(at.y, 1.0f + 0.01f, 0.02f);        // resting on the ground
    EXPECT_TRUE(player.IsGrounded());

    ASSERT_EQ(probe->hits.size(), 2u);
    EXPECT_EQ(Take(), (Journal{"player:Hit:ground", "player:Hit:wall"}));
    for (const ControllerHit& hit : probe->hits) {
        // Each hit reports the move that was asked for, not what is left of it after sliding: its
        // length is sqrt(1 + 0.04 + 16), about 4.13.
        EXPECT_NEAR(glm::length(hit.moveDirection - glm::normalize(motion)), 0, 1e-5f);
        EXPECT_NEAR(hit.moveLength, glm::length(motion), 1e-5f);
        EXPECT_EQ(hit.controller.Get(), &player);
        EXPECT_EQ(hit.transform.Get(), &hit.gameObject->GetTransform());
    }
    EXPECT_NEAR(probe->hits[0].normal.y, 1, 1e-3f);
    EXPECT_NEAR(probe->hits[1].normal.z, -1, 1e-3f);
    EXPECT_NEAR(probe->hits[1].point.z, 2.5f, 0.02f);
}

TEST_F(CharacterControllerTest, ControllerWalksIntoTriggersAndTouchesSolids) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    Box("checkpoint", {0, 1, 5}, {2, 2, 2}, true);
    CharacterController& player = Player({0, 1.05f, 0});
    Frames(1);
    Take();
    // 90 moves of 0.1 carry the player from z 0 to 9, through the checkpoint at z 4 to 6 and out
    // again, on ground that reaches z 10. The downward part presses it to the ground each time,
    // yet only one Begin may come.
    for (int i = 0; i < 90; ++i) {
        player.Move({0, -0.1f, 0.1f});
        Frames(1);
    }
    const Journal seen = Take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "checkpoint:Enter:player"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "ground:Begin:player"), seen.end());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "ground:Begin:player"), 1);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "checkpoint:Exit:player"), seen.end());
}

} // namespace
