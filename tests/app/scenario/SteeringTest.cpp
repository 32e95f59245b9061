/*
 * Tests the arithmetic that aims a player at a target: heading and pitch to a point, the limited
 * turn for one frame, the error that remains, and the pointer movement that makes a turn. All
 * angles are in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/scenario/Steering.h"

using pv::Vec2;
using pv::Vec3;
using pv::app::Steering;

TEST(Steering, HeadingsAndPitchInThePlayerControllersTerms) {
    struct Case {
        Vec3 to;
        float yaw;
    };
    // Yaw is 0 towards +z and grows towards +x. Height plays no part: (3, 7, 3) gives 45.
    const Case cases[] = {{{0, 0, 5}, 0}, {{5, 0, 0}, 90}, {{-5, 0, 0}, -90}, {{0, 0, -5}, 180}, {{3, 7, 3}, 45}};
    for (const Case& c : cases) EXPECT_NEAR(Steering::YawTo({0, 0, 0}, c.to), c.yaw, 1e-4) << c.to.x << " " << c.to.z;
    // A point straight above has no heading, and the result is 0.
    EXPECT_EQ(Steering::YawTo({1, 0, 1}, {1, 3, 1}), 0);
    // Up is positive: 3 higher at a distance of 3 gives 45.
    EXPECT_NEAR(Steering::PitchTo({0, 1.5f, 0}, {0, 4.5f, 3}), 45, 1e-4);
    EXPECT_NEAR(Steering::PitchTo({0, 1.5f, 0}, {4, 1.5f, 0}), 0, 1e-4);
    EXPECT_NEAR(Steering::PitchTo({0, 1.5f, 0}, {0, 0, 0}), -90, 1e-4);
    EXPECT_NEAR(Steering::HorizontalDistance({1, 9, 1}, {4, -2, 5}), 5, 1e-5);
}

// Turns take the short way round, across the 180 degree seam too, and no more than a step a frame.
TEST(Steering, TurnsTheShortWayWithinAStep) {
    struct Case {
        Steering::Aim current, wanted;
        float maxDegrees;
        Steering::Aim turn;
    };
    // From 170 to -170 the plain difference is -340, which becomes a turn of 20. Yaw and pitch are
    // limited separately, so (120, -30) with a step of 6 gives (6, -6).
    const Case cases[] = {
        {{170, 0}, {-170, 0}, 90, {20, 0}},
        {{-170, 0}, {170, 0}, 90, {-20, 0}},
        {{0, 0}, {120, -30}, 6, {6, -6}},
        {{10, 5}, {12, 4}, 6, {2, -1}},
    };
    for (const Case& c : cases) {
        const Steering::Aim turn = Steering::Step(c.current, c.wanted, c.maxDegrees);
        EXPECT_NEAR(turn.yaw, c.turn.yaw, 1e-4) << c.current.yaw << " to " << c.wanted.yaw;
        EXPECT_NEAR(turn.pitch, c.turn.pitch, 1e-4);
    }
    // Straight behind, either way is as short: a step one way or the other.
    EXPECT_NEAR(std::abs(Steering::Step({90, 10}, {-90, 10}, 6).yaw), 6, 1e-4);
    // The error is the larger of the two axes: yaw 10 across the seam beats pitch 3.
    EXPECT_NEAR(Steering::Error({175, 0}, {-175, 3}), 10, 1e-4);
    EXPECT_NEAR(Steering::Error({0, 20}, {5, 0}), 20, 1e-4);
}

TEST(Steering, PointerMovementForATurnAtTheSensitivity) {
    // The turn is divided by the sensitivity: 6 / 0.2 = 30. A negative sensitivity flips both
    // signs.
    const Vec2 move = Steering::PointerFor({6, -3}, 0.2f);
    EXPECT_NEAR(move.x, 30, 1e-4);
    EXPECT_NEAR(move.y, -15, 1e-4);
    const Vec2 inverted = Steering::PointerFor({6, -3}, -0.5f);
    EXPECT_NEAR(inverted.x, -12, 1e-4);
    EXPECT_NEAR(inverted.y, 6, 1e-4);
}
