/*
 * Steps through pairs of body and head textures and puts the chosen pair on the player model's
 * first two materials. The stored index is the only record of the choice: Next and Prev read it,
 * move it by one, then write and apply it through Choose. OnCreate applies it without writing.
 */
#include "frontend/TextureSelection.h"

#include <algorithm>

#include "core/state/ProgressKeys.h"
#include "core/state/SavedProgress.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/Texture.h"

void TextureSelection::Bind(pv::ClassBuilder<TextureSelection>& c) {
    c.Field("Mesh", &TextureSelection::Mesh)
        .Field("SkinMat", &TextureSelection::SkinMat)
        .Field("HeadMat", &TextureSelection::HeadMat)
        .Field("Skins", &TextureSelection::Skins)
        .Field("Heads", &TextureSelection::Heads)
        .Method("Next", &TextureSelection::Next)
        .Method("Prev", &TextureSelection::Prev)
        .Method("OnComplete", &TextureSelection::OnComplete);
}

void TextureSelection::OnCreate() {
    const std::vector<pv::Material*> materials = Mesh->GetMaterials();
    // The order of the mesh's materials matters: the first takes body textures, the second head
    // textures.
    if (materials.size() < 2) throw pv::EmptyRefError("the player model has fewer than two materials");
    SkinMat = materials[0];
    HeadMat = materials[1];
    // A stored skin the lists no longer have (they were shortened) shows the first one; the
    // stored choice stays as it is until the player picks another.
    const int stored = Stored();
    // With 5 skins, a stored 3 shows skin 3 and a stored 7 shows skin 0.
    if (SkinCount() > 0) Apply(stored >= 0 && stored < SkinCount() ? stored : 0);
}

// The shorter list decides: 6 bodies and 5 heads give 5 skins, so an index below this is valid in
// both lists.
int TextureSelection::SkinCount() const { return static_cast<int>(std::min(Skins.size(), Heads.size())); }

int TextureSelection::Stored() const { return SavedProgress::Read(GetEngine(), ProgressKeys::SelectedTexture); }

void TextureSelection::Next() {
    if (SkinCount() == 0) return;
    int skin = Stored() + 1;
    // Past the end wraps to the first: with 5 skins, 4 becomes 5 and then 0.
    if (skin < 0 || skin >= SkinCount()) skin = 0;
    Choose(skin);
}

void TextureSelection::Prev() {
    if (SkinCount() == 0) return;
    int skin = Stored() - 1;
    // Below zero wraps to the last: with 5 skins, 0 becomes -1 and then 4. A stored 9 becomes 8,
    // which is out of range too, and also gives 4.
    if (skin < 0 || skin >= SkinCount()) skin = SkinCount() - 1;
    Choose(skin);
}

void TextureSelection::Choose(int skin) {
    SavedProgress::Write(GetEngine(), ProgressKeys::SelectedTexture, skin);
    Apply(skin);
}

// The caller must pass an index from 0 to SkinCount() - 1; it is not checked again here.
void TextureSelection::Apply(int skin) {
    SkinMat->SetMainTexture(Skins[static_cast<std::size_t>(skin)]);
    HeadMat->SetMainTexture(Heads[static_cast<std::size_t>(skin)]);
}

void TextureSelection::OnComplete() { LogInfo("col"); }
