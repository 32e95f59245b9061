#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pv {
class FileSystem;
} // namespace pv

/// The promoted games' icons, cached in the persistent data folder as package name + ".png".
/// Package names come from remote URLs, so only a plain file name (letters, digits, ".", "_",
/// "-") ever names a cache file; any other name is not cached at all.
class IconCache {
public:
    static bool IsPlainFileName(std::string_view name);
    /// persistent data path + "/" + package + ".png", or nothing for a name that is not plain.
    static std::optional<std::string> PathOf(const pv::FileSystem& files, std::string_view package);
    /// Whether the bytes decode as a PNG or JPEG picture: only such bytes are ever cached.
    static bool IsPicture(std::span<const std::uint8_t> bytes);
};
