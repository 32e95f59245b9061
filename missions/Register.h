#pragma once

namespace pv {
class ClassDB;
struct KitHooks;
} // namespace pv

/// Registers the cameras, render classes and UI the missions hold, then the missions subsystem under
/// its scene names: the ObjectiveTypes enumeration, the level records (AssociatedObject, Objective,
/// Level, CamDummyDelay) and the behaviours CheckPoint, MissionController, ObjectiveHandler and
/// LevelIntro (again: no-op).
void RegisterMissionsClasses(pv::ClassDB& db);

/// Fills the character kit's enemy-death hook: every death of an enemy-AI character counts for the
/// objective runner of the loaded gameplay scene (none loaded: nothing happens).
void AddMissionKitHooks(pv::KitHooks& hooks);
