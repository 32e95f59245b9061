#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// Keeps the pointer cursor hidden, every frame, whatever else shows it.
class MouseLock : public pv::Behaviour {
public:
    void OnFrame() override;

    static void Bind(pv::ClassBuilder<MouseLock>&) {}
};
