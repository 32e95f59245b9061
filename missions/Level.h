#pragma once
#include <string>
#include <vector>

#include "missions/Objective.h"

/// One mission of the gameplay scene: its objectives in play order. SwitchPlayer, PositionRef and
/// Name are authored for the level designers and not read by the game.
struct Level {
    bool SwitchPlayer = false;
    pv::Ref<pv::Transform> PositionRef;
    std::string Name;
    std::vector<Objective> All;

    static void Bind(pv::ClassBuilder<Level>& c);
};
