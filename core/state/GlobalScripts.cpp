/*
 * Holds the single process-wide level index and exposes it to reflection as a static.
 */
#include "core/state/GlobalScripts.h"

#include "platform/engine/reflection/ClassDB.h"

std::int32_t GlobalScripts::CurrLevelIndex = 0;

void GlobalScripts::Bind(pv::ClassBuilder<GlobalScripts>& c) {
    c.Static("CurrLevelIndex", &GlobalScripts::CurrLevelIndex);
}
