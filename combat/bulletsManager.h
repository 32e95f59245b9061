#pragma once
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// The ammunition holder: three counters, one per gun, filled to 10 when it starts in level
/// index 1. Nothing in the game reads them yet.
class bulletsManager : public pv::Behaviour {
public:
    pv::Ref<pv::GameObject> pistol;
    pv::Ref<pv::GameObject> MachineGun;
    pv::Ref<pv::GameObject> ShotGun;
    static int Count1;
    static int Count2;
    static int Count3;

    static constexpr int kLevelOneRounds = 10;

    static void Bind(pv::ClassBuilder<bulletsManager>& c);

    void OnStart() override;
};
