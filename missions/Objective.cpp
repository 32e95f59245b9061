/*
 * Registers an objective's fields with the class builder under string names; these are separate
 * literals, so renaming a member leaves its bound name unchanged.
 */
#include "missions/Objective.h"

void Objective::Bind(pv::ClassBuilder<Objective>& c) {
    c.Field("type", &Objective::type)
        .Field("SwitchPlayer", &Objective::SwitchPlayer)
        .Field("PositionRef", &Objective::PositionRef)
        .Field("Use", &Objective::Use)
        .Field("AsociatedObjectsToEnable", &Objective::AsociatedObjectsToEnable)
        .Field("AsociatedObjectsToDisable", &Objective::AsociatedObjectsToDisable)
        .Field("AsociatedObjects", &Objective::AsociatedObjects);
}
