#pragma once
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// An explosion effect that removes itself: its object is destroyed `lifetime` seconds of game
/// time after it starts. The explosion handler spawns one at every blow-up.
class ExplosionEffect : public pv::Behaviour {
public:
    /// Seconds of game time the effect stays.
    float lifetime = 2;

    static void Bind(pv::ClassBuilder<ExplosionEffect>& c);

    void OnStart() override;
};
