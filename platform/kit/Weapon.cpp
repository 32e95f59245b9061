#include "platform/kit/Weapon.h"

#include <glm/gtc/constants.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/kit/GunHit.h"
#include "platform/kit/KitService.h"

namespace pv {

void Weapon::Bind(ClassBuilder<Weapon>& c) {
    c.Field("damage", &Weapon::damage)
        .Field("fireInterval", &Weapon::fireInterval)
        .Field("range", &Weapon::range)
        .Field("spread", &Weapon::spread)
        .Field("shotsFired", &Weapon::shotsFired)
        .Field("shotSound", &Weapon::shotSound);
}

bool Weapon::TryFire(Vec3 origin, Vec3 aim, const GameObject& shooter) {
    if (glm::length(aim) < 1e-6f) return false;
    Engine& engine = GetEngine();
    const double now = engine.GetClock().Time();
    if (now + 1e-6 < nextShotTime_) return false;
    // Shots leave on frame boundaries: keep to the weapon's beat while it fires on, but start a
    // new beat after a pause instead of catching up with the shots that were not fired.
    if (now - nextShotTime_ >= fireInterval) nextShotTime_ = now;
    nextShotTime_ += fireInterval;
    ++shotsFired;
    if (shotSound) AudioSource::PlayClipAtPoint(engine, *shotSound, origin);

    const Vec3 direction = SpreadDirection(glm::normalize(aim));
    if (auto hit = KitService::CastShot(engine, origin, direction, range, shooter); hit && hit->object)
        GunHit::Deal(*hit->object, damage);
    return true;
}

Vec3 Weapon::SpreadDirection(Vec3 aim) {
    if (spread <= 0) return aim;
    Random& random = GetEngine().GetRandom();
    const float off = glm::radians(random.Range(0.0f, spread));
    const float around = random.Range(0.0f, glm::two_pi<float>());
    const Vec3 helper = std::abs(aim.y) < 0.99f ? kUp : kRight;
    const Vec3 side = glm::normalize(glm::cross(aim, helper));
    const Vec3 up = glm::cross(side, aim);
    const Vec3 tilt = std::cos(around) * side + std::sin(around) * up;
    return glm::normalize(std::cos(off) * aim + std::sin(off) * tilt);
}

} // namespace pv
