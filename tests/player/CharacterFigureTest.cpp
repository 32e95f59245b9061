/*
 * Checks the matrix that fits a capsule figure to a character's collider and poses it by animator
 * parameters, death and time. Guard sets up one such character, and Drawn sends a point of the
 * unit capsule through the matrix, so the expectations are world positions of the head, feet or
 * side.
 */
#include <gtest/gtest.h>

#include "app/player/CharacterFigure.h"
#include "platform/engine/Engine.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/CharacterMotor.h"

using namespace pv;
using namespace pv::app;

namespace {
// A guard standing at (5, 0, 5) with the kit's capsule (radius 0.4, 1.8 high, centred 0.9 up).
struct Guard {
    Guard() {
        object.GetTransform().SetPosition({5, 0, 5});
        auto& capsule = object.Add<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        object.Add<CharacterHealth>();
        auto& animator = object.Add<Animator>();
        animator.parameters = {{.name = "Speed", .type = AnimatorParameterType::Float},
                               {.name = "Carry", .type = AnimatorParameterType::Bool}};
        animator.ResetParameters();
        motor = &object.Add<CharacterMotor>();
    }
    // Where a point of the unit capsule (radius 0.5, 2 high) lands in the world.
    Vec3 Drawn(Vec3 capsulePoint, double time) const {
        // Model gives an empty result for an object that is not a character, so this works only
        // for one set up as here. The 1 in the fourth component lets the matrix's translation
        // apply.
        return Vec3(*CharacterFigure::Model(object, true, time) * Vec4(capsulePoint, 1));
    }

    // Has to stay above object, whose initializer calls it: members are built in declaration
    // order, before the constructor body runs.
    Engine engine;
    GameObject& object = engine.CreateObject("Guard");
    CharacterMotor* motor = nullptr;
};
} // namespace

TEST(CharacterFigure, StandsOnItsFeetFittedToItsCapsule) {
    Guard guard;
    EXPECT_NEAR(guard.Drawn({0, -1, 0}, 0).y, 0, 1e-5f) << "the capsule's bottom on the ground";
    EXPECT_NEAR(guard.Drawn({0, 1, 0}, 0).y, 1.8f, 1e-5f);
    // The unit radius 0.5 shrinks to the collider's 0.4, so the side lies at 5 + 0.4.
    EXPECT_NEAR(guard.Drawn({0.5f, 0, 0}, 0).x, 5.4f, 1e-5f);
    EXPECT_FALSE(CharacterFigure::Model(guard.engine.CreateObject("Crate"), true, 0)) << "not a character";
}

TEST(CharacterFigure, WalksLeansWhileCarryingAndLiesDownWhenDead) {
    Guard guard;
    Animator& animator = *guard.object.Get<Animator>();
    animator.SetFloat("Speed", 1);
    // At 1.6 cycles a second a quarter cycle takes about 0.156 s.
    const double midStep = 0.25 / 1.6; // a quarter of a step cycle: the bob at its highest
    EXPECT_GT(guard.Drawn({0, -1, 0}, midStep).y, 0.03f) << "the walking bob lifts it";
    EXPECT_GT(guard.Drawn({0, 1, 0}, 0).z, 5.1f) << "walking, it leans forward (+z)";
    animator.SetFloat("Speed", 0);
    animator.SetBool("Carry", true);
    EXPECT_LT(guard.Drawn({0, 1, 0}, 0).z, 4.9f) << "carrying, it leans back";

    // Carry is still true, so the lying pose has to win over the backward lean.
    guard.object.Get<CharacterHealth>()->dead = true;
    const Vec3 head = guard.Drawn({0, 1, 0}, 0), feet = guard.Drawn({0, -1, 0}, 0);
    EXPECT_NEAR(head.y, 0.4f, 1e-4f) << "lying: head and feet at the body's radius above the ground";
    EXPECT_NEAR(feet.y, 0.4f, 1e-4f);
    EXPECT_NEAR(glm::length(head - feet), 1.8f, 1e-4f);
}
