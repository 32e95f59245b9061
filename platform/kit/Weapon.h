#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

class GameObject;

/// A gun carried by a character (an object among its motor's weapons). It fires ray-cast shots at
/// a steady rate, each thrown off its aim by up to `spread` degrees, and deals its damage as a gun
/// hit (GunHit::Deal) to whatever it hits first. Each shot is heard as its `shotSound`.
class Weapon : public Behaviour {
public:
    float damage = 20;
    /// Seconds of game time between two shots.
    float fireInterval = 0.2f;
    /// How far a shot reaches, in scene units.
    float range = 100;
    /// Largest angle, in degrees, between the aim and a shot.
    float spread = 1;
    /// Shots fired so far.
    int shotsFired = 0;
    /// Heard once where each shot leaves, placed in the world (farther guns sound fainter); none: silent.
    Ref<AudioClip> shotSound;

    static void Bind(ClassBuilder<Weapon>& c);

    /// Fires one shot from `origin` along `aim` if the weapon is ready; false when it is not.
    bool TryFire(Vec3 origin, Vec3 aim, const GameObject& shooter);
    /// The shot direction: `aim` turned by a random angle of at most `spread` degrees.
    Vec3 SpreadDirection(Vec3 aim);

private:
    double nextShotTime_ = -1e9; ///< game time at which the next shot may leave
};

} // namespace pv
