/*
 * Keeps one owned asset per path: Load answers from the map when it can, and otherwise runs the
 * class's loader and hands the result to Add. Failures come back as null with an optional message
 * and are not remembered, so the next Load tries again.
 */
#include "platform/engine/files/AssetLibrary.h"

#include "platform/engine/Engine.h"

namespace pv {

Asset* AssetLibrary::Load(const ClassInfo& cls, const std::string& path, std::string* error) {
    if (Asset* known = Find(path)) return known;
    if (!cls.loadAsset) {
        if (error) *error = cls.name + " is not an asset class";
        return nullptr;
    }
    std::unique_ptr<Asset> asset;
    try {
        asset = cls.loadAsset(engine_, path);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    if (!asset) {
        if (error) *error = "cannot load " + cls.name + " from '" + path + "'";
        return nullptr;
    }
    return &Add(path, std::move(asset));
}

Asset& AssetLibrary::Add(std::string path, std::unique_ptr<Asset> asset) {
    asset->path_ = path;
    // Taken before the move, which leaves the local pointer empty.
    Asset& ref = *asset;
    assets_[std::move(path)] = std::move(asset);
    return ref;
}

Asset* AssetLibrary::Find(std::string_view path) const {
    auto it = assets_.find(path);
    return it == assets_.end() ? nullptr : it->second.get();
}

} // namespace pv
