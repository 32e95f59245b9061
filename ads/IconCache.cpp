/*
 * Guards the icon cache on both sides: which names may become a path and which bytes count as a
 * picture.
 */
#include "ads/IconCache.h"

#include <algorithm>

#include "platform/engine/files/FileSystem.h"
#include "platform/engine/render/Texture.h"

bool IconCache::IsPlainFileName(std::string_view name) {
    const auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    };
    // The empty check is needed because all_of is true for an empty range.
    return !name.empty() && std::ranges::all_of(name, plain);
}

std::optional<std::string> IconCache::PathOf(const pv::FileSystem& files, std::string_view package) {
    // No separator can pass, so ".." merely becomes "...png" inside the folder.
    if (!IsPlainFileName(package)) return std::nullopt;
    return files.PersistentDataPath() + "/" + std::string(package) + ".png";
}

bool IconCache::IsPicture(std::span<const std::uint8_t> bytes) {
    pv::Texture probe;
    return probe.LoadImage(bytes);
}
