#pragma once
#include <vector>

#include "missions/AssociatedObject.h"
#include "missions/ObjectiveTypes.h"
#include "platform/engine/object/Transform.h"

/// One step of a level, authored in the gameplay scene.
struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Secure;
    /// Move the player to PositionRef when the objective starts.
    bool SwitchPlayer = false;
    pv::Ref<pv::Transform> PositionRef;
    /// Apply the two lists below when the objective starts.
    bool Use = false;
    std::vector<pv::Ref<pv::GameObject>> AsociatedObjectsToEnable;
    std::vector<pv::Ref<pv::GameObject>> AsociatedObjectsToDisable;
    /// In order: the per-level enemy tuning addresses spawned enemies by their position here.
    std::vector<AssociatedObject> AsociatedObjects;

    static void Bind(pv::ClassBuilder<Objective>& c);
};
