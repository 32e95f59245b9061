/*
 * Checks where the following camera comes to rest and which way it turns, in a bare engine whose
 * frames are run by hand. The follower moves only as frames pass, so many frames show its resting
 * place and a single one shows its damping.
 */
#include <gtest/gtest.h>

#include "core/camera/SmoothFollow.h"
#include "platform/engine/Engine.h"

using namespace pv;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SmoothFollow, SettlesBehindAndAboveTheTargetLookingAtItsOffsetPoint) {
    for (SmoothFollowUpdateMode mode : {SmoothFollowUpdateMode::Late, SmoothFollowUpdateMode::Fixed}) {
        Engine engine;
        GameObject& target = engine.CreateObject("target");
        target.GetTransform().SetPosition({5, 1, 5});
        target.GetTransform().SetEulerAngles({0, 90, 0}); // facing +x
        auto& follow = engine.CreateObject("camera").Add<SmoothFollow>();
        follow.target = &target.GetTransform();
        follow.distance = 4;
        follow.height = 3;
        follow.offset = {0, 1, 0};
        follow.Mode = mode;
        for (int i = 0; i < 600; ++i) engine.RunFrame();
        const Transform& camera = follow.GetTransform();
        // The target at (5, 1, 5) faces +x, so 4 behind and 3 above is (1, 4, 5). The camera looks
        // at target plus offset, (5, 2, 5), which lies (4, -2, 0) away.
        ExpectNear(camera.Position(), {1, 4, 5}, 1e-3f);
        ExpectNear(camera.Forward(), glm::normalize(Vec3{4, -2, 0}), 1e-3f);
    }
}

TEST(SmoothFollow, EasesTheShorterWayRoundAndHoldsWithoutATarget) {
    Engine engine;
    GameObject& target = engine.CreateObject("target");
    target.GetTransform().SetEulerAngles({0, 350, 0});
    auto& follow = engine.CreateObject("camera").Add<SmoothFollow>();
    follow.GetTransform().SetEulerAngles({0, 10, 0});
    follow.rotationDamping = 1;
    follow.heightDamping = 1;
    engine.RunFrame(); // start
    follow.target = &target.GetTransform();
    engine.RunFrame();
    const float yaw = follow.GetTransform().EulerAngles().y;
    // From 10 to 350 is 20 degrees down through 0 or 340 up, and one damped frame covers less than
    // one degree.
    EXPECT_TRUE(yaw < 10 && yaw > 9) << yaw; // towards 350 through 0, not through 180

    follow.target = nullptr;
    const Vec3 held = follow.GetTransform().Position();
    engine.RunFrame();
    ExpectNear(follow.GetTransform().Position(), held, 0);
}

} // namespace
