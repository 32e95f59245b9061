#pragma once

namespace pv {
class ClassDB;
struct KitHooks;
} // namespace pv
struct PlayHooks;

/// Registers the run state, the audio and the UI the gameplay core holds, then the gameplay manager
/// and the gameplay dialogs (again: no-op).
void RegisterCoreClasses(pv::ClassDB& db);

/// Fills the play hooks that the missions and cameras call: the result dialog after the last
/// objective, the start of play after the level intro, the play control during the camera run.
void AddCorePlayHooks(PlayHooks& hooks);

/// Fills the character kit's hooks that the gameplay manager answers: whether play is paused, and
/// the player's death (which fails the mission after the kit's delay). The other hooks are left as
/// they are, for the missions and combat code to fill.
void AddCoreKitHooks(pv::KitHooks& hooks);
