#pragma once

namespace pv {

class ClassDB;
class Engine;

/// Registers the UI components, their enumerations and the click-binding record.
void RegisterUiClasses(ClassDB& db);
/// Adds the ImmediateGui service and the pointer's clicks (PointerClicks) to the engine (once).
void InstallUiServices(Engine& engine);

} // namespace pv
