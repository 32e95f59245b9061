#pragma once
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// Where a secure or rescue objective ends: the player's touch ends the current objective once,
/// then the checkpoint switches itself off.
class CheckPoint : public pv::Behaviour {
public:
    void OnCollisionBegin(const pv::Collision& collision) override;
};
