#pragma once

namespace pv {
class ClassDB;
}

namespace pv::app {

/// Registers what the scenario language brings for fixture scenes: the ScenarioProbe behaviour and
/// its ProbeMode enumeration (again: no-op).
void RegisterScenarioClasses(ClassDB& db);

} // namespace pv::app
