#pragma once

namespace pv {
class ClassDB;
struct KitHooks;
} // namespace pv

/// Registers the combat behaviours under their authored names: the enemy patrol, the damage
/// model, the explosion handler, the explosion effect and the ammunition holder, after the kit's
/// classes they derive from (again: no-op).
void RegisterCombatClasses(pv::ClassDB& classes);

/// Fills the character kit's explosion hook: an "explosive" or "MissionObj" whose kit health ran
/// out is blown up by the RocketColisionChecker on the object tagged "control".
void AddCombatKitHooks(pv::KitHooks& hooks);
