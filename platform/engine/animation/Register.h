#pragma once

namespace pv {

class AnimationSystem;
class ClassDB;
class Engine;

/// Registers the animation clip asset, the animation player and the animation controller.
void RegisterAnimationClasses(ClassDB& db);
/// The same, unless they are registered already.
void RegisterAnimationClassesOnce(ClassDB& db);
/// Registers the classes if needed and adds the AnimationSystem service (once).
AnimationSystem& InstallAnimation(Engine& engine);

} // namespace pv
