#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/files/Asset.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/TypeDescs.h"

namespace pv {

class ClassInfo;
class Engine;

/// Materials, textures, clips and other assets by path: each is loaded once per engine and shared,
/// so a change to a shared material reaches everything that uses it and lasts as long as the engine.
class AssetLibrary {
public:
    explicit AssetLibrary(Engine& engine) : engine_(engine) {}

    /// The asset of that class at that path, loaded on first use; null when it cannot be loaded.
    Asset* Load(const ClassInfo& cls, const std::string& path, std::string* error = nullptr);
    template <class T>
    T* Load(const std::string& path, std::string* error = nullptr);
    /// Adds an asset made in code under a path (tests, generated assets).
    Asset& Add(std::string path, std::unique_ptr<Asset> asset);
    Asset* Find(std::string_view path) const;
    std::size_t Count() const { return assets_.size(); }

private:
    Engine& engine_;
    std::unordered_map<std::string, std::unique_ptr<Asset>, detail::StringHash, std::equal_to<>> assets_;
};

} // namespace pv
