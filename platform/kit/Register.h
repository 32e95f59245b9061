#pragma once

namespace pv {

class ClassDB;

/// Registers the animation classes the characters drive, then the character kit's classes under
/// their scene names: CharacterHealth, CharacterMotor, Weapon, EnemyAI, PlayerController and
/// MiniMapMarker (again: no-op).
void RegisterKitClasses(ClassDB& db);

} // namespace pv
