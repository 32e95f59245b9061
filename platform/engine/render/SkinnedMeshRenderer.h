#pragma once
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"

namespace pv {

class Transform;

/// Draws a mesh deformed by a skeleton (the characters); the bones are the transforms under rootBone.
class SkinnedMeshRenderer final : public Renderer {
public:
    Ref<Mesh> sharedMesh;
    Ref<Transform> rootBone;

    static void Bind(ClassBuilder<SkinnedMeshRenderer>& c);
};

} // namespace pv
