#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineService.h"

namespace pv {

/// The two folders the game uses: the persistent data folder (read and write; the user folder of
/// the run) and the read-only streaming-assets folder shipped with the game. Paths are absolute,
/// as the game builds them from the two folder paths; anything outside those folders is refused,
/// and nothing is ever written outside the persistent one. Found with `engine.Service<FileSystem>()`.
class FileSystem : public EngineService {
public:
    /// Creates the persistent folder when it is missing.
    FileSystem(std::filesystem::path persistentDataPath, std::filesystem::path streamingAssetsPath);

    /// The folder paths as text, without a trailing separator.
    const std::string& PersistentDataPath() const { return persistentText_; }
    const std::string& StreamingAssetsPath() const { return streamingText_; }

    /// Whether a regular file exists at the path (false outside the two folders).
    bool Exists(std::string_view path) const;
    /// The whole file; throws FileError when it is missing, unreadable or outside the folders.
    std::string ReadText(std::string_view path) const;
    std::vector<std::uint8_t> ReadBytes(std::string_view path) const;
    /// The same without throwing: nothing, and the reason in `error`, on failure.
    std::optional<std::string> TryRead(std::string_view path, std::string* error = nullptr) const;
    /// The asset reader of the web client: like TryRead, but only files of the streaming-assets
    /// folder (after links and ".." are resolved) are read; every other file is refused.
    std::optional<std::string> TryReadStreamingAsset(std::string_view path, std::string* error = nullptr) const;
    /// Replaces the file with the data, all or nothing (a crash leaves the old file or the new one).
    /// Only inside the persistent data folder; throws FileError otherwise or on a write failure.
    void WriteText(std::string_view path, std::string_view text) const;
    void WriteBytes(std::string_view path, std::span<const std::uint8_t> bytes) const;

    /// Whether the path lies in the persistent data folder / in either folder (symbolic links followed).
    bool IsWritable(std::string_view path) const;
    bool IsReadable(std::string_view path) const;
    /// Whether the path lies in the streaming-assets folder (symbolic links followed).
    bool IsStreamingAsset(std::string_view path) const;

private:
    static bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path);
    static std::filesystem::path Resolve(std::string_view path);

    std::filesystem::path persistent_, streaming_;
    std::string persistentText_, streamingText_;
};

} // namespace pv
