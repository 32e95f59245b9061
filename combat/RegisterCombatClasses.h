#pragma once

namespace pv {
class ClassDB;
}

/// Registers the combat behaviours under their authored names. The kit's classes come first.
void RegisterCombatClasses(pv::ClassDB& classes);
