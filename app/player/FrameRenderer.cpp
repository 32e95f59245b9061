/*
 * Composes a frame in layers from back to front: the scene of the seen camera (or plain black),
 * then the flat overlays with depth testing off, so that later ones cover earlier ones. The map
 * view follows the same pattern with a caller's view and square markers. Both paths share one set
 * of caches and one quad batch.
 */
#include "app/player/FrameRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "app/player/AdPlaceholders.h"
#include "app/player/MiniMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/kit/MiniMapMarker.h"
#include "platform/ui/ImmediateGui.h"

namespace pv::app {

// Members are built in declaration order, so ui_ and scene_ must stay declared after the caches
// and the batch they are given.
FrameRenderer::FrameRenderer() : ui_(batch_, textures_, texts_), scene_(meshes_, textures_, batch_, ui_) {}

void FrameRenderer::WaitUntilDrawn() { glFinish(); }

const Camera* FrameRenderer::SeenCamera(const Engine& engine) {
    const Camera* seen = nullptr;
    // With >= a later camera wins a tie: depths 0, 0, -1 select the second camera.
    for (const Camera* camera : engine.FindComponents<Camera>())
        if (camera->IsActiveAndEnabled() && (!seen || camera->depth >= seen->depth)) seen = camera;
    return seen;
}

void FrameRenderer::DrawMap(const Engine& engine, const SceneView& view, std::span<const Vec3> spots, glm::ivec2 size) {
    constexpr float kSquare = 10, kSpot = 5;
    constexpr Color kSpotColour{0.8f, 0.8f, 0.8f, 1}, kEdge{0, 0, 0, 1};
    glViewport(0, 0, size.x, size.y);
    scene_.Draw(engine, view, engine.GetClock().Time());
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 viewProjection = view.projection * view.view;
    const Vec2 window{static_cast<float>(size.x), static_cast<float>(size.y)};
    auto onScreen = [&](Vec3 world) {
        const Vec4 clip = viewProjection * Vec4(world, 1);
        // Dividing by w gives -1..1, which is mapped to pixels from the bottom-left: 0 becomes
        // 0.5, or 640 in a window 1280 wide. The orthographic projection below uses the same pixel
        // units.
        return (Vec2(clip) / clip.w * 0.5f + 0.5f) * window;
    };
    auto square = [&](Vec3 world, float half, Color colour) {
        const Vec2 at = onScreen(world);
        // The black square reaches one pixel further on each side, leaving an outline: 12 pixels
        // under a 10 pixel marker.
        ui_.FillRect({at - half - 1.0f, at + half + 1.0f}, kEdge);
        ui_.FillRect({at - half, at + half}, colour);
    };
    batch_.Begin(glm::ortho(0.0f, window.x, 0.0f, window.y));
    for (Vec3 spot : spots) square(spot, kSpot / 2, kSpotColour);
    for (const MiniMapMarker* marker : MiniMapMarker::Drawn(engine))
        square(marker->Position(), kSquare / 2, marker->color);
    batch_.Flush();
}

void FrameRenderer::Draw(const Engine& engine, glm::ivec2 size) {
    glViewport(0, 0, size.x, size.y);
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    if (const Camera* camera = SeenCamera(engine)) {
        scene_.Draw(engine, SceneView::Of(*camera, aspect), engine.GetClock().Time());
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Vec2 window{static_cast<float>(size.x), static_cast<float>(size.y)};
    MiniMap::Draw(engine, batch_, ui_, window);
    ui_.DrawScreenCanvases(engine, window);
    AdPlaceholders::Draw(engine, batch_, ui_, window);
    if (const ImmediateGui* gui = engine.Service<ImmediateGui>()) ui_.DrawImmediateGui(gui->Calls(), window);
    // Comes after the last ui_ call, since ui_ draws with texts_ throughout the frame.
    texts_.EndFrame();
}

} // namespace pv::app
