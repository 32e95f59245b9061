#pragma once

namespace pv {

class ClassDB;

/// Registers the character kit's classes under their scene names: CharacterHealth, CharacterMotor,
/// Weapon, EnemyAI, PlayerController and MiniMapMarker.
void RegisterKitClasses(ClassDB& db);

} // namespace pv
