#pragma once

namespace pv {

class AnimationSystem;
class ClassDB;
class Engine;

/// Registers the animation clip asset, the animation player and the animation controller (again: no-op).
void RegisterAnimationClasses(ClassDB& db);
/// Registers the classes and adds the AnimationSystem service (once).
AnimationSystem& InstallAnimation(Engine& engine);

} // namespace pv
