#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// On a loading overlay: when the overlay goes for good, its native-ad object goes too.
class LoadingDestroy : public pv::Behaviour {
public:
    pv::Ref<pv::GameObject> nativads;

    static void Bind(pv::ClassBuilder<LoadingDestroy>& c);

protected:
    void OnDestroy() override;
};
