/*
 * Takes damage off a health pool and, when it runs out, reports the death once, either to the game
 * as an explosion or to the object as a message.
 */
#include "platform/kit/CharacterHealth.h"

#include "platform/engine/Engine.h"
#include "platform/kit/KitService.h"

namespace pv {

void CharacterHealth::Bind(ClassBuilder<CharacterHealth>& c) {
    c.Field("health", &CharacterHealth::health)
        .Field("maxHealth", &CharacterHealth::maxHealth)
        .Field("dead", &CharacterHealth::dead)
        .Method("TakeDamage", &CharacterHealth::TakeDamage)
        .Method("Revive", &CharacterHealth::Revive);
}

void CharacterHealth::TakeDamage(float damage) {
    if (dead) return;
    health -= damage;
    SendMessage("OnHurt", damage);
    // A handler of OnHurt may deal more damage, so the flag is tested again and a nested death is
    // not reported twice.
    if (health <= 0 && !dead) Die();
}

void CharacterHealth::Revive() {
    health = maxHealth;
    dead = false;
}

void CharacterHealth::Die() {
    dead = true;
    GameObject& self = GetGameObject();
    if (self.CompareTag("explosive") || self.CompareTag("MissionObj")) {
        LogInfo("explode");
        KitService::Explode(GetEngine(), self);
        return;
    }
    SendMessage("OnDead");
}

} // namespace pv
