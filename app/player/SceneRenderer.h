#pragma once
#include <memory>
#include <vector>

#include "app/player/SceneView.h"
#include "platform/engine/Math.h"

namespace pv {
class Engine;
class Material;
class Mesh;
} // namespace pv

namespace pv::app {

class GlProgram;
class GpuMeshCache;
class GpuTextureCache;
class QuadBatch;
class UiRenderer;

/// Draws the world as a view sees it: the meshes of mesh and skinned-mesh renderers with their
/// first material (colour times main texture, placed by the material's texture scale and offset),
/// lit by the first directional light; sprites; world-space canvases. Opaque surfaces first, then
/// the see-through ones (a colour with alpha below 1, or a transparent, fade, sprite or particle
/// shader) from the farthest to the nearest. Only objects on layers in the view's culling mask.
/// Back faces are culled, each mesh's front side told by its own winding against its normals.
class SceneRenderer {
public:
    SceneRenderer(GpuMeshCache& meshes, GpuTextureCache& textures, QuadBatch& batch, UiRenderer& ui);
    ~SceneRenderer();

    /// Clears to the view's background and draws; `time` (scaled seconds) moves the characters' poses.
    void Draw(const Engine& engine, const SceneView& view, double time);
    /// Meshes drawn by the last Draw.
    int DrawnMeshes() const { return drawnMeshes_; }

private:
    struct MeshItem {
        const Mesh* mesh;
        const Material* material;
        glm::mat4 model;
        float distance;
    };
    struct Light {
        Vec3 toLight{0, 1, 0};
        Vec3 color{0, 0, 0};
        Vec3 ambient{0.45f, 0.45f, 0.45f};
    };

    void Collect(const Engine& engine, const SceneView& view, double time);
    static Light FindLight(const Engine& engine);
    void DrawMeshes(const std::vector<MeshItem>& items, const SceneView& view, const Light& light);
    void DrawSprites(const Engine& engine, const SceneView& view);
    void DrawWorldCanvases(const Engine& engine, const SceneView& view);
    static bool IsSeeThrough(const Material* material);

    GpuMeshCache& meshes_;
    GpuTextureCache& textures_;
    QuadBatch& batch_;
    UiRenderer& ui_;
    std::unique_ptr<GlProgram> lit_;
    std::vector<MeshItem> opaque_, seeThrough_;
    int drawnMeshes_ = 0;
    struct Locations {
        int model, viewProjection, normalMatrix, uvTransform, color, toLight, lightColor, ambient;
    } at_{};
};

} // namespace pv::app
