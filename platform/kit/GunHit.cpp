/*
 * Sends one hit down two independent paths, first to the nearest health component and then to the
 * nearest object that accepts an ApplyDamage message.
 */
#include "platform/kit/GunHit.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/reflection/ClassInfo.h"
#include "platform/kit/CharacterHealth.h"

namespace pv {

namespace {

bool TakesApplyDamage(const GameObject& object) {
    const Value intArg = 0;
    for (const auto& component : object.Components())
        if (component->Class().FindMethod("ApplyDamage", intArg)) return true;
    return false;
}

// Colliders often sit on a child of the actor that keeps the hit points.
GameObject* ApplyDamageReceiver(GameObject& target) {
    for (Transform* t = &target.GetTransform(); t; t = t->Parent())
        if (TakesApplyDamage(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

} // namespace

void GunHit::Deal(GameObject& target, float damage) {
    // The damage may destroy the target through a death handler or the explode hook; the reference
    // then turns empty and target must not be touched.
    const Ref<GameObject> alive(target);
    if (CharacterHealth* health = target.GetInParent<CharacterHealth>()) health->TakeDamage(damage);
    if (!alive) return;
    // lround takes halves away from zero, so 12.5 arrives as 13.
    if (GameObject* receiver = ApplyDamageReceiver(target))
        receiver->SendMessage("ApplyDamage", static_cast<int>(std::lround(damage)));
}

} // namespace pv
