#include "platform/engine/render/AssetFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/Engine.h"

namespace pv {

bool AssetFile::IsSafePath(const std::string& path) {
    const std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

bool AssetFile::Read(const Engine& engine, const std::string& path, std::vector<std::uint8_t>& bytes,
                     std::string& error) {
    if (!IsSafePath(path)) {
        error = "'" + path + "' is not a path inside the data folder";
        return false;
    }
    const std::string& folder = const_cast<Engine&>(engine).Scenes().DataFolder();
    const std::filesystem::path file = folder.empty() ? std::filesystem::path(path) : std::filesystem::path(folder) / path;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open '" + path + "'";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace pv
