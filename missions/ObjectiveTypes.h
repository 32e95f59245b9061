#pragma once
#include <cstdint>

#include "platform/engine/reflection/EnumTable.h"

/// What the player has to do to end an objective.
enum class ObjectiveTypes : std::int32_t {
    Secure = 0, ///< reach a place; leaving it makes the player carry the prisoner
    Kill = 1,   ///< kill the objective's enemies (or any enemy, see ObjectiveHandler::EnemyKilled)
    Rescue = 2, ///< bring the carried prisoner to a place; leaving it gives the weapon back
};
/// The names scene files and scenarios use.
inline constexpr pv::EnumEntry<ObjectiveTypes> kObjectiveTypesNames[] = {
    {"Secure", ObjectiveTypes::Secure}, {"Kill", ObjectiveTypes::Kill}, {"Rescue", ObjectiveTypes::Rescue}};
