#pragma once

namespace pv {

class ClassDB;
class Engine;

/// Registers the render classes the UI shows, then the UI components, their enumerations and the
/// click-binding record (again: no-op).
void RegisterUiClasses(ClassDB& db);
/// Adds the ImmediateGui service and the pointer's clicks (PointerClicks) to the engine (once).
void InstallUiServices(Engine& engine);

} // namespace pv
