#pragma once

namespace pv {

class GameObject;

/// How a bullet's damage lands, the same for every gun in the game (the player's, the enemies')
/// and for the scenario command `damage TARGET N`.
class GunHit {
public:
    /// Deals `damage` points of gun-hit damage to `target`, the object whose collider was hit:
    ///  1. the nearest CharacterHealth on the target or one of its parents takes the damage;
    ///  2. "ApplyDamage" with the damage rounded to an int is sent to the nearest object, from the
    ///     target up through its parents, that has a component taking that message (vehicles,
    ///     turrets and other hit-point actors of the game).
    /// Either part is skipped when nothing takes it.
    static void Deal(GameObject& target, float damage);
};

} // namespace pv
