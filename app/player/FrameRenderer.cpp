#include "app/player/FrameRenderer.h"

#include <epoxy/gl.h>

#include "app/player/MiniMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/ui/ImmediateGui.h"

namespace pv::app {

FrameRenderer::FrameRenderer() : ui_(batch_, textures_, texts_), scene_(meshes_, textures_, batch_, ui_) {}

const Camera* FrameRenderer::SeenCamera(const Engine& engine) {
    const Camera* seen = nullptr;
    for (const Camera* camera : engine.FindComponents<Camera>())
        if (camera->IsActiveAndEnabled() && (!seen || camera->depth >= seen->depth)) seen = camera;
    return seen;
}

void FrameRenderer::DrawWorld(const Engine& engine, const SceneView& view, glm::ivec2 size) {
    glViewport(0, 0, size.x, size.y);
    scene_.Draw(engine, view, engine.GetClock().Time());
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
    if (const ImmediateGui* gui = engine.Service<ImmediateGui>()) ui_.DrawImmediateGui(gui->Calls(), window);
    texts_.EndFrame();
}

} // namespace pv::app
