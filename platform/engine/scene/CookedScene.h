#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/scene/SceneComposer.h"

namespace pv {

class Engine;
class SceneDocument;

/// A composed scene kept on disk between runs: the composed document's node table and texts as
/// they are in memory, the chains of files that messages name, and the size and time of every file
/// it was composed from. The first load of a run reads it (one read, no JSON, no composing) when
/// none of those files has changed; a cooked file that is damaged, of another format or out of
/// date is passed over and written anew after the scene was composed from its files.
class CookedScene {
public:
    /// Changes whenever the layout below or the document's node table changes.
    static constexpr std::uint32_t kFormatVersion = 1;

    /// The cooked composition of `file` from the engine's cache folder, kept for the rest of the
    /// run too; none when there is no cache folder, no cooked file or none that is current (an
    /// information line says why a cooked file was passed over).
    static std::optional<SceneComposer::Kept> Load(Engine& engine, const std::string& file);
    /// Writes the composition of `file` into the engine's cache folder (nothing without one). A
    /// failure is an information line: the load that composed it stands.
    static void Save(Engine& engine, const std::string& file, const SceneComposer& composer,
                     const SceneDocument& composed);

    /// The cache file of a scene file: named after a hash of its path, inside the folder.
    static std::string CacheFileOf(const std::string& cacheFolder, const std::string& file);
    /// The cooked bytes of a composition.
    static std::string Cook(const std::string& file, const std::string& dataFolder, const SceneComposer& composer,
                            const SceneDocument& composed);
    /// Reads cooked bytes back, checking every size, offset and link; none with the reason when they
    /// are damaged, of another format, of another file or out of date (`why` left empty for the last).
    static std::optional<SceneComposer::Kept> Uncook(std::span<const char> bytes, const std::string& file,
                                                     const std::string& dataFolder, std::string& why);

    /// A 64-bit hash of bytes, the same on every run and build (std::hash is not).
    static std::uint64_t Checksum(std::span<const char> bytes);

private:
    struct Header;
    class NodeCheck;
    static std::uint64_t SectionsChecksum(std::string_view meta, std::string_view nodes, std::string_view text,
                                          std::string_view escaped);
    /// Checks the header of a file of `fileSize` bytes: magic, format, section sizes that add up.
    static bool CheckHeader(std::span<const char> bytes, std::uint64_t fileSize, Header& header, std::string& why);
    static std::optional<SceneComposer::Kept> Read(const std::string& path, const std::string& file,
                                                   const std::string& dataFolder, std::string& why);
    /// Checks the sections read into `document` (and `meta`) against the header, the files' stamps
    /// and each other.
    static std::optional<SceneComposer::Kept> FromSections(const Header& header, std::string_view meta,
                                                           std::shared_ptr<SceneDocument> document,
                                                           const std::string& file, const std::string& dataFolder,
                                                           std::string& why);
    static std::atomic<unsigned> written_; ///< numbers the temporary files of this process
};

} // namespace pv
