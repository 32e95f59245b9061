#pragma once
#include <vector>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {
class Material;
class SkinnedMeshRenderer;
class Texture;
} // namespace pv

/// Chooses the player model's skin: body and head textures from parallel lists, stepped with
/// Next and Prev (wrapping both ways) and remembered under "SelectedTexture".
class TextureSelection : public pv::Behaviour {
public:
    pv::Ref<pv::SkinnedMeshRenderer> Mesh;
    pv::Ref<pv::Material> SkinMat;
    pv::Ref<pv::Material> HeadMat;
    std::vector<pv::Ref<pv::Texture>> Skins;
    std::vector<pv::Ref<pv::Texture>> Heads;

    void Next();
    void Prev();
    void OnComplete();

    static void Bind(pv::ClassBuilder<TextureSelection>& c);

protected:
    void OnCreate() override;

private:
    /// Skins that have both a body and a head texture.
    int SkinCount() const;
    void Apply(int skin);
    void Choose(int skin);
    int Stored() const;
};
