#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneLoadOperation.h"

namespace pv {

class Engine;

/// Which scene file a build index or name stands for.
struct BuildEntry {
    std::string name; ///< "PV_GamePlay"
    std::string path; ///< the file, relative to the data folder's scenes/ ("PV_GamePlay.json")
};

/// Reads a scene file into an unattached scene whose objects are built but not yet created.
/// On failure it returns null and writes one line naming file, object, component, field and what
/// was expected.
using SceneParser = std::function<std::unique_ptr<Scene>(Engine&, const std::string& file, std::string& error)>;

/// The build list, the active scene, the scene of objects that survive loads, and scene loads by
/// name or build index (blocking: at the end of the frame; in the background: with progress).
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void SetDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
    const std::string& DataFolder() const { return dataFolder_; }
    /// Where composed scenes are kept between runs (see CookedScene); empty: nowhere.
    void SetCacheFolder(std::string folder) { cacheFolder_ = std::move(folder); }
    const std::string& CacheFolder() const { return cacheFolder_; }
    void SetBuildList(std::vector<BuildEntry> list) { buildList_ = std::move(list); }
    /// Reads scenes/build.json of the data folder; false with a message when it is missing or broken.
    bool LoadBuildList(std::string& error);
    std::span<const BuildEntry> BuildList() const { return buildList_; }
    void SetParser(SceneParser parser) { parser_ = std::move(parser); }

    /// The scene that loads go into and new objects join.
    Scene& Active() { return *active_; }
    const Scene& Active() const { return *active_; }
    /// The scene of objects kept across loads.
    Scene& Survivors() { return *survivors_; }
    const Scene& Survivors() const { return *survivors_; }
    const std::string& ActiveName() const { return active_->Name(); }
    int ActiveBuildIndex() const { return active_->BuildIndex(); }

    /// Requests a blocking load; it takes effect at the end of the frame. False when no such scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    /// Starts a background load; null (with an error line) when no such scene.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    /// Loads a scene at once, outside the frame (start-up, tests). False with the error on failure.
    bool LoadNow(std::string_view nameOrIndex, std::string& error);
    /// Builds the active scene from a file that is not in the build list (tests, `scene check`).
    bool LoadFileNow(const std::string& file, std::string& error);

    bool HasPendingLoad() const { return pending_.has_value(); }
    /// Called at the end of each frame: advances background loads and performs a requested load.
    void EndOfFrame();

    /// Index in the build list of a name or of a decimal index; -1 when absent.
    int IndexOf(std::string_view nameOrIndex) const;

private:
    struct Request {
        int buildIndex;
        std::shared_ptr<SceneLoadOperation> operation; ///< null for a blocking load
    };
    std::string FileOf(int buildIndex) const;
    bool Switch(int buildIndex, std::string& error);
    bool SwitchTo(std::unique_ptr<Scene> scene, std::string& error);

    Engine& engine_;
    std::string dataFolder_;
    std::string cacheFolder_;
    std::vector<BuildEntry> buildList_;
    SceneParser parser_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    std::optional<Request> pending_;
    std::vector<std::shared_ptr<SceneLoadOperation>> background_;
};

} // namespace pv
