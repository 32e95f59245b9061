#include "combat/ExplosionEffect.h"

#include "platform/engine/Engine.h"

void ExplosionEffect::Bind(pv::ClassBuilder<ExplosionEffect>& c) { c.Field("lifetime", &ExplosionEffect::lifetime); }

void ExplosionEffect::OnStart() {
    // At 0 the engine destroys at the end of this frame: the effect is never left behind.
    GetEngine().Destroy(GetGameObject(), lifetime);
}
