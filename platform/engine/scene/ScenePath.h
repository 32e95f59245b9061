#pragma once
#include <string>
#include <string_view>

namespace pv {

/// The paths of placed scene files, put together as std::filesystem would, without its cost for
/// the plain paths that scene files use (a load works out a few dozen).
class ScenePath {
public:
    /// What (folder / place).lexically_normal() gives.
    static std::string Joined(std::string_view folder, std::string_view place);
    /// What parent_path() gives for a path that is already normal.
    static std::string FolderOf(const std::string& path);
};

} // namespace pv
