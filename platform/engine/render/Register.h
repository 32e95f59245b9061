#pragma once

namespace pv {

class ClassDB;
class Engine;

/// Registers textures, sprites, meshes and materials (assets), lights, cameras, mesh filters and
/// the mesh, sprite and skinned-mesh renderers (again: no-op).
void RegisterRenderClasses(ClassDB& db);
/// Registers the render, audio and animation classes and adds the headless audio recorder and the
/// animation system as services unless the engine already has them (the desktop player installs
/// its own audio backend first).
void InstallMedia(Engine& engine);

} // namespace pv
