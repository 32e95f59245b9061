/*
 * Walks an unaware enemy back and forth by two timed methods that schedule each other through
 * CallLater. They flip walk and turn and refresh the look points, while OnUnawareStep turns those
 * flags into motor input. OnCreate fills in directions and look points, then starts the first leg.
 */
#include "combat/EnemyPatrol.h"

#include "platform/engine/Engine.h"
#include "platform/kit/CharacterMotor.h"

using namespace pv;

namespace {
constexpr float kPatrolPace = 0.5f;

Vec3 AtPatrolPace(Vec3 direction) {
    // A near-zero direction gives no movement, since normalising it would divide by about zero;
    // (1, 0, 0) gives (0.5, 0, 0).
    return glm::length(direction) > 1e-6f ? glm::normalize(direction) * kPatrolPace : Vec3(0, 0, 0);
}

// A patrol point destroyed in play leaves the last look point in place.
void TakePosition(const Ref<GameObject>& point, Vec3& into) {
    if (point) into = point->GetTransform().Position();
}
} // namespace

void EnemyPatrol::Bind(ClassBuilder<EnemyPatrol>& c) {
    c.Field("targetobj", &EnemyPatrol::targetobj)
        .Field("back", &EnemyPatrol::back)
        .Field("target", &EnemyPatrol::target)
        .Field("target2", &EnemyPatrol::target2)
        .Field("target3", &EnemyPatrol::target3)
        .Field("target4", &EnemyPatrol::target4)
        .Field("walk", &EnemyPatrol::walk)
        .Field("turn", &EnemyPatrol::turn)
        .Field("pathdictance", &EnemyPatrol::pathdictance)
        .Method("walking", &EnemyPatrol::walking)
        .Method("turning", &EnemyPatrol::turning);
}

void EnemyPatrol::OnCreate() {
    EnemyAI::OnCreate();
    if (!targetobj) return;
    TakePosition(targetobj, target3);
    target4 = Vec3(-1, 0, 0);
    target = Vec3(1, 0, 0);
    TakePosition(back, target2);
    walking();
    LogInfo("walk on start");
}

void EnemyPatrol::walking() {
    // Returning here schedules nothing, which ends the switching; the flags keep the last leg.
    if (IsAware() || !turn) return;
    walk = true;
    turn = false;
    LogInfo("turn");
    // This is the look point of the next leg, not of this one: target3 is used while turn is set.
    TakePosition(targetobj, target3);
    CallLater("turning", pathdictance);
}

void EnemyPatrol::turning() {
    if (IsAware() || !walk) return;
    walk = false;
    turn = true;
    TakePosition(back, target2);
    LogInfo("walk");
    CallLater("walking", pathdictance);
}

void EnemyPatrol::OnUnawareStep() {
    if (!targetobj) return;
    CharacterMotor* motor = Motor();
    if (!motor) return;
    if (walk) {
        motor->inputMovement = AtPatrolPace(target);
        motor->lookTarget = target2;
    }
    if (turn) {
        motor->inputMovement = AtPatrolPace(target4);
        motor->lookTarget = target3;
    }
}
