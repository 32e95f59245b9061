#pragma once
#include "platform/engine/object/Component.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/engine/render/Mesh.h"

namespace pv {

/// Holds the mesh that the object's MeshRenderer draws (authored as a path: "primitive:Quad").
class MeshFilter final : public Component {
public:
    Ref<Mesh> sharedMesh;

    Mesh* GetMesh() const { return sharedMesh.Get(); }
    void SetMesh(Ref<Mesh> mesh) { sharedMesh = mesh; }

    static void Bind(ClassBuilder<MeshFilter>& c);
};

} // namespace pv
