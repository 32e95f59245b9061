#pragma once

namespace pv {
class ClassDB;
}

/// Registers the kit's classes the combat behaviours derive from, then the combat behaviours under
/// their authored names (again: no-op).
void RegisterCombatClasses(pv::ClassDB& classes);
