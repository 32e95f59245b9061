#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/kit/KitService.h"

namespace pv {

class CharacterMotor;
class GameObject;

/// The brain of an enemy soldier. It becomes aware of the player (the object tagged "Player") on
/// seeing him within `sightDistance` inside its view cone, on noticing him within `noticeDistance`
/// in any direction (both need a clear line of sight), or when it or a friend within
/// `friendHurtDistance` of it is hurt. Aware, it keeps between `minStandDistance` and
/// `maxStandDistance` of the player, faces him and fires its gun at the weapon's rate while it sees
/// him; it forgets him after `forgetTime` seconds out of sight. Unaware, it stands, or follows the
/// plan of a derived class (OnUnawareStep). Its per-frame step ends at once while the game is
/// paused. All distances are in scene units.
class EnemyAI : public Behaviour {
public:
    float sightDistance = 25;
    float noticeDistance = 10;
    float friendHurtDistance = 10;
    float minStandDistance = 5;
    float maxStandDistance = 20;
    /// Full opening angle of the view cone, in degrees.
    float viewAngle = 120;
    /// Seconds of game time out of sight after which an aware enemy gives up.
    float forgetTime = 10;
    /// Height of the eyes (and of the aim point on the player) above the feet.
    float eyeHeight = 1.6f;
    /// Largest angle, in degrees, between the body's heading and the player at which it fires.
    float aimTolerance = 15;
    /// The physics layer the body moves to 3 s after death, so that it stops blocking shots.
    int deadLayer = KitService::kIgnoreRaysLayer;
    /// Aware of the player.
    bool isAware = false;

    static void Bind(ClassBuilder<EnemyAI>& c);

    bool IsAware() const { return isAware; }
    /// Whether the player was in view in this frame's awareness check.
    bool SeesPlayer() const { return seesPlayer_; }
    bool IsDead() const { return deathHandled_; }
    /// Becomes aware of the player where he is now (nothing happens without a living player).
    void BecomeAware();
    /// Message sent by the health on every hit: this enemy and its friends nearby become aware.
    void OnHurt(float damage);
    /// The death message: reported once to the game; the mini-map marker is hidden, the body
    /// moves to `deadLayer` after 3 s and is destroyed after 5 s.
    void OnDead();
    /// Delayed part of the death.
    void MoveToDeadLayer();

    void OnFrame() override;

protected:
    void OnCreate() override;
    /// The point of the per-frame step where an unaware enemy's own plan runs (a patrol). The kit
    /// has just told the motor to stand and keep its heading; what this writes to the motor stands.
    virtual void OnUnawareStep() {}
    CharacterMotor* Motor() const;

private:
    GameObject* FindPlayer();
    bool IsPlayerAlive(const GameObject& player) const;
    Vec3 Eye() const;
    bool InViewCone(Vec3 point) const;
    bool CanSee(const GameObject& player, Vec3 eye, Vec3 aimPoint);
    void UpdateAwareness();
    void StandStill();
    void Fight();
    void KeepStandDistance(CharacterMotor& motor);
    void FireAtPlayer(CharacterMotor& motor);
    void AlertFriends();

    Ref<GameObject> player_;
    Vec3 lastKnownPosition_{0, 0, 0};
    float unseenTime_ = 0;
    bool seesPlayer_ = false;
    bool deathHandled_ = false;
};

} // namespace pv
