#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pv {

class Engine;

/// Reads the bytes of an asset file named relative to the engine's data folder. Names that climb
/// out of the folder ("..", absolute paths, links that lead outside it) are refused, so scene data
/// cannot reach other files; only regular files are read (a FIFO or a device is refused at once).
class AssetFile {
public:
    static bool Read(const Engine& engine, const std::string& path, std::vector<std::uint8_t>& bytes,
                     std::string& error);
    static bool IsSafePath(const std::string& path);
};

} // namespace pv
