/*
 * Decides each frame whether the enemy knows of the player, then writes the motor's input and look
 * point and fires the gun. UpdateAwareness runs first and leaves isAware, seesPlayer_ and
 * lastKnownPosition_ for the fighting methods, which aim at the remembered position and do not
 * look the player up again. Being hurt sets the same state from outside the frame step. Death sets
 * deathHandled_, which ends all of this while the body waits to be destroyed.
 */
#include "platform/kit/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/CharacterMotor.h"
#include "platform/kit/KitService.h"
#include "platform/kit/MiniMapMarker.h"
#include "platform/kit/Weapon.h"

namespace pv {

namespace {
constexpr float kDeadLayerDelay = 3;
constexpr float kBodyLifetime = 5;

Vec3 Planar(Vec3 v) { return {v.x, 0, v.z}; }

// Height is ignored. A vector with almost no horizontal part has no heading and counts as angle 0,
// so a point straight overhead is inside any view cone.
float PlanarAngleDegrees(Vec3 a, Vec3 b) {
    a = Planar(a);
    b = Planar(b);
    if (glm::length(a) < 1e-6f || glm::length(b) < 1e-6f) return 0;
    const float cosine = glm::dot(glm::normalize(a), glm::normalize(b));
    // Rounding can push the cosine of two equal directions slightly above 1, where acos gives NaN.
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

// Colliders may sit on child objects, so the layer is set on the root and everything below it.
void SetLayerOfTree(Transform& root, int layer) {
    root.WalkSubtree([&](Transform& t) {
        t.GetGameObject().SetLayer(layer);
        return Transform::Walk::Descend;
    });
}
} // namespace

void EnemyAI::Bind(ClassBuilder<EnemyAI>& c) {
    c.Field("sightDistance", &EnemyAI::sightDistance)
        .Field("noticeDistance", &EnemyAI::noticeDistance)
        .Field("friendHurtDistance", &EnemyAI::friendHurtDistance)
        .Field("minStandDistance", &EnemyAI::minStandDistance)
        .Field("maxStandDistance", &EnemyAI::maxStandDistance)
        .Field("viewAngle", &EnemyAI::viewAngle)
        .Field("forgetTime", &EnemyAI::forgetTime)
        .Field("eyeHeight", &EnemyAI::eyeHeight)
        .Field("aimTolerance", &EnemyAI::aimTolerance)
        .Field("deadLayer", &EnemyAI::deadLayer)
        .Field("isAware", &EnemyAI::isAware)
        .Method("BecomeAware", &EnemyAI::BecomeAware)
        .Method("OnHurt", &EnemyAI::OnHurt)
        .Method("OnDead", &EnemyAI::OnDead)
        .Method("MoveToDeadLayer", &EnemyAI::MoveToDeadLayer);
}

// isAware is a bound field and may be set before the player was ever seen; with its own position
// as the goal, the enemy then stays where it is.
void EnemyAI::OnCreate() { lastKnownPosition_ = GetTransform().Position(); }

CharacterMotor* EnemyAI::Motor() const { return Get<CharacterMotor>(); }

void EnemyAI::OnFrame() {
    if (KitService::IsGamePaused(GetEngine())) return;
    if (deathHandled_) return;
    UpdateAwareness();
    if (isAware) {
        Fight();
        return;
    }
    // Comes before OnUnawareStep so that a derived plan overwrites these defaults.
    StandStill();
    OnUnawareStep();
}

// Awareness ------------------------------------------------------------------------------------

GameObject* EnemyAI::FindPlayer() {
    GameObject* player = player_.Get();
    // Searches by tag again only when the remembered player is gone or inactive, for example after
    // a new player object took over.
    if (!player || !player->IsActiveInHierarchy()) {
        player = GetEngine().FindWithTag("Player");
        player_ = player;
    }
    return player;
}

bool EnemyAI::IsPlayerAlive(const GameObject& player) const {
    const CharacterHealth* health = player.GetInParent<CharacterHealth>();
    // A player without a health component counts as alive.
    return !health || !health->IsDead();
}

Vec3 EnemyAI::Eye() const { return GetTransform().Position() + kUp * eyeHeight; }

bool EnemyAI::InViewCone(Vec3 point) const {
    // The full angle is halved for each side: 120 means up to 60 degrees left or right of the
    // heading.
    return PlanarAngleDegrees(GetTransform().Forward(), point - GetTransform().Position()) <= viewAngle * 0.5f;
}

bool EnemyAI::CanSee(const GameObject& player, Vec3 eye, Vec3 aimPoint) {
    const float distance = glm::length(aimPoint - eye);
    // Once aware, it keeps track of the player in every direction.
    const bool inSight = distance <= sightDistance && (isAware || InViewCone(aimPoint));
    const bool inNotice = distance <= noticeDistance;
    // The ray cast is left for last, after the cheap distance and angle tests. With the defaults,
    // a player 8 units behind passes by the notice distance, while one 20 units behind passes only
    // if the enemy is already aware.
    if (!inSight && !inNotice) return false;
    return KitService::HasLineOfSight(GetEngine(), eye, aimPoint, GetGameObject(), player);
}

void EnemyAI::UpdateAwareness() {
    GameObject* player = FindPlayer();
    if (!player || !IsPlayerAlive(*player)) {
        // A dead or absent player is forgotten at once, without waiting for forgetTime.
        isAware = false;
        seesPlayer_ = false;
        return;
    }
    const Vec3 playerPosition = player->GetTransform().Position();
    seesPlayer_ = CanSee(*player, Eye(), playerPosition + kUp * eyeHeight);
    if (seesPlayer_) {
        isAware = true;
        unseenTime_ = 0;
        lastKnownPosition_ = playerPosition;
        return;
    }
    if (!isAware) return;
    // lastKnownPosition_ stays frozen while this time runs, so the enemy keeps facing and
    // approaching the place where it last knew the player to be.
    unseenTime_ += GetEngine().GetClock().DeltaTime();
    if (unseenTime_ >= forgetTime) isAware = false;
}

void EnemyAI::BecomeAware() {
    GameObject* player = FindPlayer();
    if (!player || !IsPlayerAlive(*player) || deathHandled_) return;
    isAware = true;
    // Restarts the forget time, so an alerted enemy that sees nobody still searches for the full
    // forgetTime.
    unseenTime_ = 0;
    lastKnownPosition_ = player->GetTransform().Position();
}

void EnemyAI::OnHurt(float) {
    if (deathHandled_) return;
    BecomeAware();
    // Friends get BecomeAware and not OnHurt, so the alarm does not spread from friend to friend.
    AlertFriends();
}

void EnemyAI::AlertFriends() {
    const Vec3 here = GetTransform().Position();
    for (EnemyAI* friendAI : GetEngine().FindComponents<EnemyAI>()) {
        if (friendAI == this || friendAI->deathHandled_) continue;
        // The friend's own friendHurtDistance decides, so one of two enemies may react to the
        // other but not the reverse.
        if (glm::length(friendAI->GetTransform().Position() - here) <= friendAI->friendHurtDistance)
            friendAI->BecomeAware();
    }
}

// Behaviour ------------------------------------------------------------------------------------

void EnemyAI::StandStill() {
    if (CharacterMotor* motor = Motor()) {
        motor->inputMovement = {0, 0, 0};
        motor->LookAhead();
    }
}

void EnemyAI::Fight() {
    CharacterMotor* motor = Motor();
    if (!motor) return;
    motor->lookTarget = lastKnownPosition_ + kUp * eyeHeight;
    KeepStandDistance(*motor);
    if (seesPlayer_) FireAtPlayer(*motor);
}

void EnemyAI::KeepStandDistance(CharacterMotor& motor) {
    const Vec3 toPlayer = Planar(lastKnownPosition_ - GetTransform().Position());
    const float distance = glm::length(toPlayer);
    // Avoids dividing by zero when the enemy stands on the remembered position.
    if (distance < 1e-4f) {
        motor.inputMovement = {0, 0, 0};
        return;
    }
    // Unit length asks the motor for full speed. With the limits 5 and 20, a distance of 25 moves
    // forward, 3 moves back and 12 stands; the look point is separate, so it backs off while still
    // facing the player.
    const Vec3 direction = toPlayer / distance;
    if (distance > maxStandDistance)
        motor.inputMovement = direction;
    else if (distance < minStandDistance)
        motor.inputMovement = -direction;
    else
        motor.inputMovement = {0, 0, 0};
}

void EnemyAI::FireAtPlayer(CharacterMotor& motor) {
    Weapon* weapon = motor.CurrentWeapon();
    if (!weapon || !weapon->IsActiveAndEnabled()) return;
    const Vec3 eye = Eye();
    const Vec3 aimPoint = lastKnownPosition_ + kUp * eyeHeight;
    if (glm::length(aimPoint - eye) > weapon->range) return;
    // The motor turns the body later and at a limited speed, so fire holds until the heading has
    // come round.
    if (PlanarAngleDegrees(GetTransform().Forward(), aimPoint - eye) > aimTolerance) return;
    weapon->TryFire(eye, aimPoint - eye, GetGameObject());
}

// Death ----------------------------------------------------------------------------------------

void EnemyAI::OnDead() {
    if (deathHandled_) return;
    // Set before anything is reported, so a repeated message cannot count the kill twice.
    deathHandled_ = true;
    isAware = false;
    seesPlayer_ = false;
    // OnFrame returns early from now on and would leave the last input standing.
    if (CharacterMotor* motor = Motor()) motor->inputMovement = {0, 0, 0};
    KitService::ReportEnemyKilled(GetEngine());
    for (MiniMapMarker* marker : GetGameObject().GetAllInChildren<MiniMapMarker>(true)) marker->Hide();
    // The method is found by its name, so it must stay registered in Bind. The 3 s delay ends
    // before the body is destroyed at 5 s.
    CallLater("MoveToDeadLayer", kDeadLayerDelay);
    GetEngine().Destroy(GetGameObject(), kBodyLifetime);
}

void EnemyAI::MoveToDeadLayer() { SetLayerOfTree(GetTransform(), deadLayer); }

} // namespace pv
