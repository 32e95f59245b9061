/*
 * Registers a mission's fields by name, including its objective list.
 */
#include "missions/Level.h"

void Level::Bind(pv::ClassBuilder<Level>& c) {
    c.Field("SwitchPlayer", &Level::SwitchPlayer)
        .Field("PositionRef", &Level::PositionRef)
        .Field("Name", &Level::Name)
        .Field("All", &Level::All);
}
