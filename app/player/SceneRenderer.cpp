/*
 * Draws a frame of the 3D world: solid meshes, then see-through meshes, sprites and world-space
 * canvases. Draw sets the GL state for each stage, so the order of its calls matters. Collect
 * refills the two mesh lists that DrawMeshes then draws, both with the one light from FindLight.
 * Mesh and texture uploads go through the shared caches, and sprites through the shared quad
 * batch.
 */
#include "app/player/SceneRenderer.h"

#include <algorithm>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>

#include "app/player/CharacterFigure.h"
#include "app/player/GlProgram.h"
#include "app/player/GpuMeshCache.h"
#include "app/player/GpuTextureCache.h"
#include "app/player/QuadBatch.h"
#include "app/player/ShaderSources.h"
#include "app/player/UiRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"

namespace pv::app {

namespace {
constexpr float kDiffuse = 0.75f;
constexpr float kAmbient = 0.4f;

// Meshes and sprites both pass through here: the renderer must be active and enabled, and the view
// must show its object's layer.
bool Visible(const Behaviour& renderer, const SceneView& view) {
    return renderer.IsActiveAndEnabled() && view.Shows(renderer.GetGameObject().Layer());
}

bool IsUnitCapsule(const Mesh& mesh) { return mesh.Path() == "primitive:Capsule"; }
} // namespace

SceneRenderer::SceneRenderer(GpuMeshCache& meshes, GpuTextureCache& textures, QuadBatch& batch, UiRenderer& ui)
    : meshes_(meshes), textures_(textures), batch_(batch), ui_(ui),
      lit_(std::make_unique<GlProgram>(shaders::kLitVertex, shaders::kLitFragment)) {
    // Filled by position, so the order here must match the order of the fields in at_.
    at_ = {lit_->Uniform("uModel"),       lit_->Uniform("uViewProjection"), lit_->Uniform("uNormalMatrix"),
           lit_->Uniform("uUvTransform"), lit_->Uniform("uColor"),          lit_->Uniform("uToLight"),
           lit_->Uniform("uLightColor"),  lit_->Uniform("uAmbient")};
    lit_->Use();
    // The sampler keeps reading texture unit 0, the unit DrawMeshes makes active before it binds.
    lit_->Set(lit_->Uniform("uTexture"), 0);
}

SceneRenderer::~SceneRenderer() = default;

// Picks the list a mesh goes into. A colour alpha below 0.999 is enough; otherwise one of the
// words must occur in the shader's name, with matching case, so "Sprites/Default" counts. A mesh
// without a material is solid.
bool SceneRenderer::IsSeeThrough(const Material* material) {
    if (!material) return false;
    if (material->GetColor().a < 0.999f) return true;
    const std::string& shader = material->Shader();
    for (const char* word : {"Transparent", "Fade", "Sprites", "Particles"})
        if (shader.find(word) != std::string::npos) return true;
    return false;
}

// Takes the first active directional light and ignores further ones; with none, the default values
// of Light apply. The direction is negated because the shader is given the way towards the light.
// White at intensity 1 gives a light colour of 0.75 beside the ambient 0.4.
SceneRenderer::Light SceneRenderer::FindLight(const Engine& engine) {
    Light light;
    for (const pv::Light* l : engine.FindComponents<pv::Light>()) {
        if (!l->IsActiveAndEnabled() || l->type != LightType::Directional) continue;
        light.toLight = -glm::normalize(l->GetTransform().Forward());
        light.color = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity * kDiffuse;
        light.ambient = Vec3(kAmbient);
        return light;
    }
    return light;
}

// Rebuilds both lists from the scene. The items hold plain pointers to meshes and materials, so
// they are meant for the draw that follows and not for keeping.
void SceneRenderer::Collect(const Engine& engine, const SceneView& view, double time) {
    opaque_.clear();
    seeThrough_.clear();
    auto add = [&](const Renderer& renderer, const Mesh* mesh) {
        if (!mesh || !Visible(renderer, view)) return;
        const GameObject& object = renderer.GetGameObject();
        // CharacterFigure may supply a model matrix of its own for the object; otherwise its
        // transform is used.
        const glm::mat4 model =
            CharacterFigure::Model(object, IsUnitCapsule(*mesh), time).value_or(object.GetTransform().LocalToWorld());
        const Material* material = renderer.SharedMaterial();
        const float distance = glm::length(Vec3(model[3]) - view.eye);
        (IsSeeThrough(material) ? seeThrough_ : opaque_).push_back({mesh, material, model, distance});
    };
    for (const MeshRenderer* r : engine.FindComponents<MeshRenderer>()) {
        const MeshFilter* filter = r->GetGameObject().Get<MeshFilter>();
        add(*r, filter ? filter->GetMesh() : nullptr);
    }
    for (const SkinnedMeshRenderer* r : engine.FindComponents<SkinnedMeshRenderer>()) add(*r, r->sharedMesh.Get());
    // Blending needs the far surfaces drawn first. Distance runs from the eye to the model's
    // origin, so it orders whole meshes, not their triangles. Solid meshes need no order, as the
    // depth test sorts them out.
    std::sort(seeThrough_.begin(), seeThrough_.end(),
              [](const MeshItem& a, const MeshItem& b) { return a.distance > b.distance; });
}

void SceneRenderer::Draw(const Engine& engine, const SceneView& view, double time) {
    glClearColor(view.background.r, view.background.g, view.background.b, 1);
    // Clearing depth obeys the depth mask, so the mask must be on here; the end of Draw turns it
    // back on for the next frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Collect(engine, view, time);
    const Light light = FindLight(engine);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawnMeshes_ = 0;
    DrawMeshes(opaque_, view, light);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against the solid ones but write no depth, so they do
    // not cut holes into what is blended after them.
    glDepthMask(GL_FALSE);
    DrawMeshes(seeThrough_, view, light);
    glDisable(GL_CULL_FACE); // sprites and world canvases show from both sides
    DrawSprites(engine, view);
    DrawWorldCanvases(engine, view);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Draws a list in its given order with the blending and depth state the caller has set. Values
// shared by the whole list are set once, the rest for each item.
void SceneRenderer::DrawMeshes(const std::vector<MeshItem>& items, const SceneView& view, const Light& light) {
    const glm::mat4 viewProjection = view.projection * view.view;
    if (items.empty()) return;
    lit_->Use();
    lit_->Set(at_.viewProjection, viewProjection);
    lit_->Set(at_.toLight, light.toLight);
    lit_->Set(at_.lightColor, light.color);
    lit_->Set(at_.ambient, light.ambient);
    glActiveTexture(GL_TEXTURE0);
    // Each mirror on the way to the eye (the view's z flip, a negative scale) turns the winding;
    // the projection keeps it.
    const bool viewMirrors = glm::determinant(glm::mat3(view.view)) < 0;
    for (const MeshItem& item : items) {
        const GpuMeshCache::Bound bound = meshes_.Bind(*item.mesh);
        if (bound.indexCount == 0) continue;
        // Two mirrors cancel out. With a flipped view and a plain model, an outward
        // counter-clockwise mesh appears clockwise, so GL_CW is the front; give the model a scale
        // of -1 on one axis and it is GL_CCW again. The wrong choice would cull the outer faces
        // and show the inner ones.
        const bool mirrored = viewMirrors != (glm::determinant(glm::mat3(item.model)) < 0);
        glFrontFace(bound.outwardCounterClockwise != mirrored ? GL_CCW : GL_CW);
        const Material* m = item.material;
        const Color c = m ? m->GetColor() : Color{};
        const Vec2 scale = m ? m->MainTextureScale() : Vec2(1, 1);
        const Vec2 offset = m ? m->MainTextureOffset() : Vec2(0, 0);
        // Without a material or a main texture the cache answers with its white texture. Get may
        // itself bind a texture while uploading, but it runs before this bind.
        glBindTexture(GL_TEXTURE_2D, textures_.Get(m ? m->MainTexture() : nullptr));
        lit_->Set(at_.model, item.model);
        // Plain model rotation and scale would tilt normals under uneven scaling; the inverse
        // transpose keeps them at right angles to the surface.
        lit_->Set(at_.normalMatrix, glm::inverseTranspose(glm::mat3(item.model)));
        lit_->Set(at_.uvTransform, Vec4(scale, offset));
        lit_->Set(at_.color, Vec4(c.r, c.g, c.b, c.a));
        // The null pointer means offset 0 in the index buffer, which Bind must have left bound.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(bound.indexCount), GL_UNSIGNED_INT, nullptr);
        ++drawnMeshes_;
    }
    // Unbound so that a later index buffer binding does not change the last mesh's vertex array.
    glBindVertexArray(0);
}

// A sprite is a quad of its world size around its pivot in the object's x-y plane.
void SceneRenderer::DrawSprites(const Engine& engine, const SceneView& view) {
    std::vector<const SpriteRenderer*> sprites;
    for (const SpriteRenderer* r : engine.FindComponents<SpriteRenderer>())
        if (Visible(*r, view) && r->sprite && r->sprite->texture) sprites.push_back(r);
    if (sprites.empty()) return;
    auto distance = [&](const SpriteRenderer* r) { return glm::length(r->GetTransform().Position() - view.eye); };
    // Far to near among the sprites themselves; they come after every see-through mesh whatever
    // the distance.
    std::sort(sprites.begin(), sprites.end(), [&](auto* a, auto* b) { return distance(a) > distance(b); });
    batch_.Begin(view.projection * view.view);
    for (const SpriteRenderer* r : sprites) {
        const Sprite& sprite = *r->sprite;
        const Texture& texture = *sprite.texture;
        // Guards the divisions by the texture size below.
        if (texture.Width() <= 0 || texture.Height() <= 0) continue;
        const Vec2 texSize{static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
        // The rect is x, y, width and height in pixels. In a 64 x 32 texture, (32, 0, 16, 16)
        // gives uvMin (0.5, 0) and uvMax (0.75, 0.5).
        Vec2 uvMin = Vec2(sprite.rect.x, sprite.rect.y) / texSize;
        Vec2 uvMax = Vec2(sprite.rect.x + sprite.rect.z, sprite.rect.y + sprite.rect.w) / texSize;
        // Flipping swaps texture coordinates only, so the quad keeps its place around the pivot.
        if (r->flipX) std::swap(uvMin.x, uvMax.x);
        if (r->flipY) std::swap(uvMin.y, uvMax.y);
        const Vec2 size = sprite.WorldSize();
        // The pivot is a fraction of the size: pivot (0.5, 0) and size (2, 4) give corners (-1, 0)
        // and (1, 4), with the object's origin at the middle of the lower edge.
        const Vec2 low = -sprite.pivot * size, high = low + size;
        const glm::mat4 world = r->GetTransform().LocalToWorld();
        auto at = [&](Vec2 p) { return Vec3(world * Vec4(p, 0, 1)); };
        const QuadVertex corners[4] = {{at(low), uvMin, r->color},
                                       {at({high.x, low.y}), {uvMax.x, uvMin.y}, r->color},
                                       {at(high), uvMax, r->color},
                                       {at({low.x, high.y}), {uvMin.x, uvMax.y}, r->color}};
        // Draws the pending quads only when the texture changes, so neighbours in the sorted order
        // that share one go out together and the order is kept.
        batch_.SetTexture(textures_.Get(&texture));
        batch_.Quad(corners);
    }
    // Draws the last run while the depth and blend state set by Draw still holds.
    batch_.Flush();
}

// Passes on the active world-space canvases on layers the view shows. They are placed by the same
// view and projection as the meshes; other canvases are left out.
void SceneRenderer::DrawWorldCanvases(const Engine& engine, const SceneView& view) {
    const glm::mat4 viewProjection = view.projection * view.view;
    for (const Canvas* canvas : engine.FindComponents<Canvas>())
        if (canvas->IsActiveAndEnabled() && canvas->IsWorldSpace() && view.Shows(canvas->GetGameObject().Layer()))
            ui_.DrawWorldCanvas(*canvas, viewProjection);
}

} // namespace pv::app
