/*
 * Makes the mesh and the root bone of a skinned renderer available to reflection as "sharedMesh"
 * and "rootBone".
 */
#include "platform/engine/render/SkinnedMeshRenderer.h"

#include "platform/engine/object/Transform.h"

namespace pv {

void SkinnedMeshRenderer::Bind(ClassBuilder<SkinnedMeshRenderer>& c) {
    c.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh).Field("rootBone", &SkinnedMeshRenderer::rootBone);
}

} // namespace pv
