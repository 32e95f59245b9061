#pragma once
#include "platform/engine/render/Renderer.h"

namespace pv {

/// Draws the mesh of the object's MeshFilter.
class MeshRenderer final : public Renderer {
public:
    static void Bind(ClassBuilder<MeshRenderer>&) {}
};

} // namespace pv
