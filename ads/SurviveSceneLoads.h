#pragma once

#include "platform/engine/object/Behaviour.h"

/// Marks its object, when created, to survive scene loads, so that services listening on it (the
/// push messages) keep listening in every later scene.
class SurviveSceneLoads : public pv::Behaviour {
protected:
    void OnCreate() override;
};
