#pragma once
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

/// A character's (or a destructible kit object's) health. Gun hits take it down; at 0 or below the
/// owner dies once: an object tagged "explosive" or "MissionObj" is handed to the game to blow up,
/// any other receives the death message "OnDead". Every hit that lands on a living owner first
/// sends "OnHurt" with the damage, so the enemy AI can react to it.
class CharacterHealth : public Behaviour {
public:
    float health = 100;
    float maxHealth = 100;

    static void Bind(ClassBuilder<CharacterHealth>& c);

    /// Takes one hit's damage; hits on a dead owner are ignored.
    void TakeDamage(float damage);
    /// Full health and alive again (the motor's respawn).
    void Revive();
    bool IsDead() const { return dead; }

    /// Set once the death has been reported; cleared by Revive.
    bool dead = false;

private:
    void Die();
};

} // namespace pv
