#pragma once
#include "platform/engine/reflection/EnumTable.h"

/// The gameplay manager's play state. The character kit's AI and motor steps do nothing while it is
/// `Paused`.
enum class GameStates { None = 0, Start = 1, Paused = 2 };
/// The names scene files and scenarios use.
inline constexpr pv::EnumEntry<GameStates> kGameStatesNames[] = {
    {"None", GameStates::None}, {"Start", GameStates::Start}, {"Paused", GameStates::Paused}};
