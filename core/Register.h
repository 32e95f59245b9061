#pragma once

namespace pv {
class ClassDB;
struct KitHooks;
} // namespace pv

/// Registers the gameplay core: the run state, the play-state and camera-mode enumerations, the
/// gameplay manager, its camera behaviours and the gameplay dialogs.
void RegisterCoreClasses(pv::ClassDB& db);

/// Fills the character kit's hooks that the gameplay manager answers: whether play is paused, and
/// the player's death (which fails the mission after the kit's delay). The other hooks are left as
/// they are, for the missions and combat code to fill.
void AddCoreKitHooks(pv::KitHooks& hooks);
