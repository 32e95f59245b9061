#pragma once

namespace pv {
class ClassDB;
struct KitHooks;
} // namespace pv

/// Registers the missions subsystem under its scene names: the ObjectiveTypes enumeration, the
/// level records (AssociatedObject, Objective, Level, CamDummyDelay) and the behaviours
/// CheckPoint, MissionController, ObjectiveHandler and LevelIntro.
void RegisterMissionClasses(pv::ClassDB& db);

/// Fills the character kit's enemy-death hook: every death of an enemy-AI character counts for the
/// objective runner of the loaded gameplay scene (none loaded: nothing happens).
void AddMissionKitHooks(pv::KitHooks& hooks);
