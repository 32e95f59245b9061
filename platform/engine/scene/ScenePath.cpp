#include "platform/engine/scene/ScenePath.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace pv {

// Worked out on the text for the usual case (a folder of plain names, a relative path of names,
// "." and ".."); std::filesystem does the rest.
std::string ScenePath::Joined(std::string_view folder, std::string_view place) {
    const auto general = [&] {
        return (std::filesystem::path(std::string(folder)) / std::string(place)).lexically_normal().string();
    };
    const bool absolute = folder.starts_with('/');
    if (folder.empty() || folder == "/" || folder.ends_with('/') || place.empty() || place.starts_with('/') ||
        place.ends_with('/'))
        return general();
    std::vector<std::string_view> names;
    const auto split = [&](std::string_view text, bool isFolder) {
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t end = std::min(text.find('/', at), text.size());
            const std::string_view name = text.substr(at, end - at);
            at = end + 1;
            if (isFolder && absolute && names.empty() && name.empty() && end == 0) continue; // the root
            if (name.empty() || (isFolder && (name == "." || name == ".."))) return false;
            if (name == ".") continue;
            if (name == "..") {
                if (names.empty()) return false;
                names.pop_back();
                continue;
            }
            names.push_back(name);
        }
        return true;
    };
    if (!split(folder, true) || !split(place, false) || names.empty()) return general();
    const std::string_view last = place.substr(place.rfind('/') + 1);
    if (last == "." || last == "..") return general(); // a folder: its trailing slash is the library's to decide
    std::string path = absolute ? "/" : "";
    for (std::size_t i = 0; i < names.size(); ++i) path.append(i ? "/" : "").append(names[i]);
    return path;
}

std::string ScenePath::FolderOf(const std::string& path) {
    // A normal path's folder is the text before its last slash; the library says it for the rest.
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) return path.substr(0, slash);
    return std::filesystem::path(path).parent_path().string();
}

} // namespace pv
