#pragma once
#include <vector>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/engine/render/Material.h"

namespace pv {

/// Draws its object with materials. sharedMaterials are the authored assets, shared with every
/// other renderer that names them; GetMaterial gives this renderer its own copy instead.
class Renderer : public Behaviour {
public:
    std::vector<Ref<Material>> sharedMaterials;

    /// The first shared material, or null.
    Material* SharedMaterial() const;
    void SetSharedMaterial(Ref<Material> material);
    Ref<Material> SharedMaterialRef() const { return SharedMaterial(); }
    /// This renderer's own copy of its first material, made on first use and then used as its
    /// first material: later changes to the shared asset no longer reach it. Without any material
    /// a new one with the renderer's default shader is made.
    Material& GetMaterial();
    /// Own copies of every material, as GetMaterial does for the first.
    std::vector<Material*> GetMaterials();
    bool IsInstanced(std::size_t slot) const { return slot < instanced_.size() && instanced_[slot]; }

    static void Bind(ClassBuilder<Renderer>& c);

protected:
    Renderer() = default;
    virtual const char* DefaultShader() const { return Material::kDefaultShader; }

private:
    Material& Instance(std::size_t slot);
    std::vector<char> instanced_; ///< which slots hold this renderer's own copy
};

} // namespace pv
