/*
 * Adds the probe's mode names, then the probe class itself, to the given class database.
 */
#include "app/scenario/Register.h"

#include "app/scenario/ScenarioProbe.h"
#include "platform/engine/reflection/ClassDB.h"

namespace pv::app {

void RegisterScenarioClasses(ClassDB& db) {
    db.RegisterEnum<kProbeModeNames>("ProbeMode");
    db.Register<ScenarioProbe>("ScenarioProbe");
}

} // namespace pv::app
