/*
 * Keeps a renderer's list of materials and decides, slot by slot, whether the entry is the shared
 * asset or a private copy. The copy is made on first request and replaces the shared reference in
 * the list, while instanced_ remembers which slots were replaced.
 */
#include "platform/engine/render/Renderer.h"

#include "platform/engine/Engine.h"

namespace pv {

Material* Renderer::SharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front().Get(); }

void Renderer::SetSharedMaterial(Ref<Material> material) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(material);
    else
        sharedMaterials.front() = material;
    // The new material is a shared one, so the next GetMaterial must copy it instead of handing
    // out the asset itself.
    if (!instanced_.empty()) instanced_.front() = false;
}

Material& Renderer::Instance(std::size_t slot) {
    if (instanced_.size() < sharedMaterials.size()) instanced_.resize(sharedMaterials.size(), false);
    Material* current = sharedMaterials[slot].Get();
    // A slot flagged as copied whose reference has become null falls through and gets a new
    // material.
    if (current && instanced_[slot]) return *current;
    Engine& engine = GetEngine();
    Material& own = current ? Material::Instantiate(engine, *current) : Material::Create(engine, DefaultShader());
    sharedMaterials[slot] = &own;
    instanced_[slot] = true;
    return own;
}

Material& Renderer::GetMaterial() {
    // An empty slot gives Instance something to fill; GetMaterials adds none, so an empty list
    // stays empty there.
    if (sharedMaterials.empty()) sharedMaterials.emplace_back();
    return Instance(0);
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(&Instance(i));
    return out;
}

void Renderer::Bind(ClassBuilder<Renderer>& c) {
    c.Field("sharedMaterials", &Renderer::sharedMaterials)
        .Property<Ref<Material>>("sharedMaterial", &Renderer::SharedMaterialRef, &Renderer::SetSharedMaterial);
}

} // namespace pv
