#pragma once
#include <span>

#include "app/player/GpuMeshCache.h"
#include "app/player/GpuTextureCache.h"
#include "app/player/QuadBatch.h"
#include "app/player/SceneRenderer.h"
#include "app/player/TextCache.h"
#include "app/player/UiRenderer.h"

namespace pv {
class Camera;
class Engine;
} // namespace pv

namespace pv::app {

/// Draws a whole frame of the engine's current state into the window's back buffer: the 3D view
/// of the camera that is seen, the mini-map, the screen canvases, the ad service's placeholders,
/// the immediate-mode GUI. Needs the window's OpenGL context for its whole life.
class FrameRenderer {
public:
    FrameRenderer();

    void Draw(const Engine& engine, glm::ivec2 size);
    /// The world from a view of the caller's with its markers over it: the mini-map markers as
    /// squares of their colours, and grey squares at `spots` (the level overview).
    void DrawMap(const Engine& engine, const SceneView& view, std::span<const Vec3> spots, glm::ivec2 size);
    /// The camera whose picture is on screen: every camera clears the whole view before it draws,
    /// in increasing depth, so the enabled camera of the greatest depth (the later one in the
    /// hierarchy among equals) is the one seen. Null when no camera is enabled.
    static const Camera* SeenCamera(const Engine& engine);

    /// Waits until the GPU has drawn everything asked so far (so that timings split drawing from presenting).
    static void WaitUntilDrawn();

    /// Whether the on-screen touch controls are drawn (they work either way).
    void ShowTouchControls(bool shown) { ui_.ShowTouchControls(shown); }

    const TextCache& Texts() const { return texts_; }
    int DrawnMeshes() const { return scene_.DrawnMeshes(); }

private:
    GpuMeshCache meshes_;
    GpuTextureCache textures_;
    QuadBatch batch_;
    TextCache texts_;
    UiRenderer ui_;
    SceneRenderer scene_;
};

} // namespace pv::app
