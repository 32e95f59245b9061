#pragma once
#include "platform/engine/object/Transform.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// One camera point of a level intro and how long the intro camera stays on it.
struct CamDummyDelay {
    pv::Ref<pv::Transform> CamDummy;
    float delay = 0; ///< seconds of game time

    static void Bind(pv::ClassBuilder<CamDummyDelay>& c);
};
