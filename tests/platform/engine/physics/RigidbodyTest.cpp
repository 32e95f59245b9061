/*
 * Checks how rigid bodies turn forces, gravity and the kinematic flag into velocity and position.
 * Each test builds its objects through the fixture, sets forces or flags, then steps the shared
 * world with Frames and compares the result with hand-computed motion. Sixty frames make one
 * simulated second.
 */
#include "tests/platform/engine/physics/PhysicsFixture.h"

using namespace pv;
using namespace pv::physicstest;

namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, ForceModesGiveTheirVelocityAfterOneStep) {
    struct Case {
        ForceMode mode;
        float expectedVx; // mass 2, force 6 along x, one step of 1/60 s
    };
    // Force gives 6 / 60 / 2 = 0.05 and Impulse 6 / 2 = 3. Acceleration and VelocityChange leave
    // the mass out: 0.1 and 6.
    const Case cases[] = {
        {ForceMode::Force, 6.0f / 60 / 2},
        {ForceMode::Acceleration, 6.0f / 60},
        {ForceMode::Impulse, 3.0f},
        {ForceMode::VelocityChange, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject& ball = Ball("ball", {0, 10, 0}, 0.5f, 2);
        auto& body = *ball.Get<Rigidbody>();
        body.SetUseGravity(false);
        body.AddForce({6, 0, 0}, c.mode);
        Frames(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedVx, 1e-4f);
        // The step moves the body by its new velocity, so the impulse case travels 3 / 60 = 0.05
        // at once.
        EXPECT_NEAR(ball.GetTransform().Position().x, c.expectedVx / 60, 1e-4f);
        // A continuous force lasts one step; the velocity stays.
        Frames(1);
        EXPECT_NEAR(body.Velocity().x, c.expectedVx, 1e-4f);
        // The next case puts its ball at the same spot, so this one must be gone first.
        engine.Destroy(ball);
        Frames(1);
    }
}

TEST_F(RigidbodyTest, ImpulseAddsToTheFallOfAFreeBody) {
    GameObject& ball = Ball("ball", {0, 100, 0}, 0.5f, 4);
    auto& body = *ball.Get<Rigidbody>();
    body.AddForce({0, 20, 8}, ForceMode::Impulse);
    Frames(1);
    // The impulse is divided by mass 4, giving 5 up and 2 along z, and one step of gravity takes
    // off 0.1635.
    EXPECT_NEAR(body.Velocity().y, 5.0f - 9.81f / 60, 1e-3f);
    EXPECT_NEAR(body.Velocity().z, 2.0f, 1e-4f);
    Frames(59);
    EXPECT_NEAR(body.Velocity().y, 5.0f - 9.81f, 1e-2f);
}

TEST_F(RigidbodyTest, BodyWithoutColliderStillFallsAndKinematicIgnoresForces) {
    GameObject& free = engine.CreateObject("wreck");
    free.GetTransform().SetPosition({0, 10, 0});
    auto& body = free.Add<Rigidbody>();
    body.AddForce({10, 0, 0}, ForceMode::Impulse);
    GameObject& held = Ball("held", {5, 10, 0}, 0.5f, 1, true);
    held.Get<Rigidbody>()->AddForce({10, 0, 0}, ForceMode::Impulse);
    Frames(60);
    EXPECT_NEAR(body.Velocity().x, 10, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-2f);
    // A second of free fall covers about 5 units, from 10 to roughly 5.
    EXPECT_LT(free.GetTransform().Position().y, 6);
    EXPECT_EQ(held.GetTransform().Position(), Vec3(5, 10, 0));
}

TEST_F(RigidbodyTest, TurningKinematicOffLetsTheBodyFall) {
    GameObject& ball = Ball("ball", {0, 10, 0}, 0.5f, 1, true);
    Frames(10);
    EXPECT_EQ(ball.GetTransform().Position().y, 10);
    ball.Get<Rigidbody>()->SetKinematic(false);
    Frames(10);
    // Ten steps drop the ball by about 0.15.
    EXPECT_LT(ball.GetTransform().Position().y, 9.9f);
    EXPECT_EQ(ball.Get<Collider>()->Kind(), BodyKind::Dynamic);
}

} // namespace
