#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// Places one copy of an environment template where it stands, when it is created.
class Start1 : public pv::Behaviour {
public:
    pv::Ref<pv::GameObject> Envirement;

    static void Bind(pv::ClassBuilder<Start1>& c);

protected:
    void OnCreate() override;
};
