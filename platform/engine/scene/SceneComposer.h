#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/scene/SceneDocument.h"
#include "platform/engine/scene/SceneJson.h"

namespace pv {

/// Expands the placements of a scene file (objects that stand for other scene files, see
/// docs/scene-format.md) into one document in the plain format, so that the loader builds a placed
/// file's objects as if they had been written into the placing file. Ids of a placed file are
/// prefixed with the path of placements that leads to it ("level3/guard"); the templates of a placed
/// file are taken in once and named after the file ("scenes/templates/Soldier.json#soldier").
/// A fault throws SceneFileError with a line that names the chain of files.
class SceneComposer {
public:
    /// Files may place files this deep (the top file is depth 0).
    static constexpr int kMaxDepth = 16;

    explicit SceneComposer(std::string dataFolder);
    ~SceneComposer();
    SceneComposer(const SceneComposer&) = delete;
    SceneComposer& operator=(const SceneComposer&) = delete;

    /// True when the document places other files or keeps values for its placers: it must be composed.
    static bool Needed(SceneJson root);
    /// The document of `file` with every placement expanded.
    SceneDocument Compose(SceneDocument top, const std::string& file, const std::string& label);
    /// A composition that loaded, kept so that loading the same file again (the game reloads the
    /// gameplay scene on every restart and next level) skips reading, parsing and composing.
    struct Kept {
        std::shared_ptr<const SceneComposer> composer;
        std::shared_ptr<const SceneDocument> document;
    };
    /// The kept composition of `file`, if none of its files has changed (size, time) since.
    static std::optional<Kept> FindCurrent(const std::string& file, const std::string& dataFolder);
    static void Keep(const std::string& file, const std::string& dataFolder, std::unique_ptr<SceneComposer> composer,
                     SceneDocument document);
    static void Keep(const std::string& file, const std::string& dataFolder, Kept kept);
    /// Drops every kept composition, so that the next load of each file is a first load again (as
    /// in a new process: tests and benchmarks).
    static void ForgetKept();

    /// The chain of files an object (an element of "objects" or "templates") of the composed
    /// document comes from, for messages ("scenes/PV_GamePlay.json > scenes/levels/Level03.json").
    std::string FilesOf(SceneJson object) const;

private:
    friend class CookedScene; // writes a composition to disk and makes one from what it wrote
    static constexpr std::size_t kMaxKept = 8;
    struct FileStamp {
        bool regular = false;
        std::uintmax_t size = 0;
        std::int64_t seconds = 0; ///< modification time
        std::int64_t nanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const std::string& path);
    /// A file of a composition, as a cooked one keeps it.
    struct FileRecord {
        std::string path;
        std::string label;
        FileStamp stamp;
    };
    std::vector<FileRecord> Files() const;
    /// A composer that only answers FilesOf, for a composition read back from disk.
    static std::unique_ptr<SceneComposer> FromRecords(std::string dataFolder, const std::vector<FileRecord>& files,
                                                      std::vector<std::string> chains,
                                                      std::vector<std::pair<std::uint32_t, std::uint32_t>> objectFiles);
    enum class FileRead { Read, Missing, Failed };
    /// Appends the whole file to `text` and tells its stamp (one open, one stat of the open file).
    static FileRead ReadFileInto(const std::string& path, std::string& text, FileStamp& stamp);
    static std::mutex keptMutex_;
    static std::unordered_map<std::string, Kept> kept_;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct Source;
    struct Scope {
        Source* source = nullptr; ///< the file whose ids the scope reads
        std::string prefix;       ///< put before the file's own ids: "" for the top file, "level3/" for a placed one
        std::string chain;        ///< the files from the top one to this one, for messages
        std::vector<const Source*> files; ///< the same files, to find cycles
        std::size_t chainIndex = 0;       ///< of `chain` in chains_, for the objects of placed files
    };
    struct Override {
        const Scope* placer = nullptr; ///< the placing file, whose ids the value's references use
        std::string object;
        std::string component; ///< a component type or id; empty for the object's own keys
        std::string field;
        SceneJson value;
        bool applied = false;
    };
    struct PlacementInfo {
        Source* source = nullptr;
        const Scope* scope = nullptr;
    };

    Source& Open(const std::string& path, const Scope& placer, SceneJson item);
    void ReadTopLevel(Source& source, const Scope& own);
    void Discover(const Scope& scope, SceneJson list, bool templates);
    void DiscoverPlacement(const Scope& scope, SceneJson item, std::size_t index, bool templates);
    void ReadOverrides(const Scope& placer, SceneJson item, const std::string& placement);
    const std::string& PlacedPath(Source& placer, std::string_view place);

    // With `takeOver`, the items are linked into the composed lists where they were read (their
    // file is placed once); otherwise they are copied.
    void EmitList(const Scope& scope, SceneJson list, bool templates, const std::string& parentForTop, bool takeOver);
    void EmitObject(const Scope& scope, SceneJson item, bool templates, const std::string& parentForTop, bool takeOver);
    std::uint32_t CopyObject(const Scope& scope, SceneJson item, const std::string& parentForTop,
                             std::string& composedId, bool takeOver);
    void PatchComponent(const Scope& scope, std::uint32_t component);
    void SetString(std::uint32_t node, std::string_view text);
    void Unlink(std::uint32_t container, std::uint32_t before, std::uint32_t child);
    std::uint32_t Copy(SceneJson value, const Scope* refs, int imports = 0);
    std::uint32_t TakeOver(SceneJson value);
    std::uint32_t CopyImport(const Scope& scope, std::string_view path, int imports);
    std::uint32_t SubtreeEnd(std::uint32_t node) const;
    void PatchReferences(std::uint32_t begin, std::uint32_t end, const Scope& refs, int imports);
    void ApplyOverrides(std::uint32_t object, const std::string& composedId, const std::string& prefix);
    void ApplyOverride(std::uint32_t object, const std::string& prefix, Override& change);
    void CheckAllApplied() const;

    void Resolve(std::string& id) const;
    std::string CheckedId(const Scope& scope, std::string_view id) const;
    static void CheckId(const Scope& scope, std::string_view id);
    std::string_view Prefixed(const Scope& scope, std::string_view id);
    /// The place of a chain of files in chains_ (each chain is kept once).
    std::size_t ChainIndex(const std::string& chain);

    // Node building in the composed document.
    std::uint32_t NewNode(SceneDocument::Kind kind);
    std::uint32_t NewString(std::string_view text);
    void SetKey(std::uint32_t node, std::string_view key);
    void Append(std::uint32_t container, std::uint32_t child);
    std::uint32_t FindMember(std::uint32_t object, std::string_view key) const;
    void Replace(std::uint32_t container, std::uint32_t old, std::uint32_t replacement);
    std::string_view StringOf(std::uint32_t node) const;

    [[noreturn]] static void Fail(const Scope& scope, std::string_view what);

    std::string dataFolder_;
    std::vector<std::unique_ptr<Source>> sources_;
    std::deque<Scope> scopes_;
    std::unordered_map<std::string, Source*> byPath_;
    std::unordered_map<std::string, std::string> placedPaths_;  ///< by the placer's folder and the "place" text
    std::unordered_map<std::string, PlacementInfo> placements_; ///< by the placement's composed id
    /// template paths to the shared template's id
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> aliases_;
    std::string scratch_;  ///< a reference's id while it is put together
    std::string prefixed_; ///< an id with its scope's prefix, while it is written
    std::unordered_map<std::string, std::vector<Override>> overrides_; ///< by the target's composed id
    SceneDocument out_;
    std::uint32_t objects_ = 0, templates_ = 0;
    struct ObjectFile {
        std::uint32_t node;
        std::size_t chain;
    };
    std::vector<ObjectFile> objectFiles_; ///< objects of placed files, by node, with their chain
    std::vector<std::string> chains_;
    std::unordered_map<std::string, std::size_t> chainIndex_;
    std::vector<std::uint32_t> tails_; ///< last child of each container node, for appending in order
};

} // namespace pv
