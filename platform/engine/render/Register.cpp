/*
 * Fills the engine's ClassDB with the names that reflection uses for the render enums, assets and
 * components. Each asset type is paired with its Load function, and each component with its C++
 * type, some also with a base class. InstallMedia is the wider entry: it runs this registration on
 * the engine's own ClassDB, then lets the audio and animation modules install themselves.
 */
#include "platform/engine/render/Register.h"

#include "platform/engine/Engine.h"
#include "platform/engine/animation/Register.h"
#include "platform/engine/audio/AudioBackend.h"
#include "platform/engine/audio/Register.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture.h"

namespace pv {

void RegisterRenderClasses(ClassDB& db) {
    db.RegisterEnum<kLightTypeNames>("LightType");
    db.RegisterEnum<kPrimitiveTypeNames>("PrimitiveType");
    db.RegisterAsset<Texture>("Texture", &Texture::Load);
    db.RegisterAsset<Sprite>("Sprite", &Sprite::Load);
    db.RegisterAsset<Mesh>("Mesh", &Mesh::Load);
    db.RegisterAsset<Material>("Material", &Material::Load);
    db.Register<Light>("Light");
    db.Register<Camera>("Camera");
    // Where a second type is given it is the base class; Renderer gets its own entry before the
    // three renderers that name it.
    db.Register<MeshFilter, Component>("MeshFilter");
    db.Register<Renderer>("Renderer");
    db.Register<MeshRenderer, Renderer>("MeshRenderer");
    db.Register<SpriteRenderer, Renderer>("SpriteRenderer");
    db.Register<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer");
}

void InstallMedia(Engine& engine) {
    RegisterRenderClasses(engine.Classes());
    InstallAudio(engine);
    InstallAnimation(engine);
}

} // namespace pv
