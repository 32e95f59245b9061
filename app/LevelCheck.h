#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/RunSettings.h"

namespace pv {
class Engine;
class GameObject;
class Scene;
} // namespace pv

class ObjectiveHandler;

namespace pv::app {

/// `pvgame level check`: the rules that tie the gameplay scene's files to the code that plays
/// them, which the scene format itself cannot see (docs/levels.md). Each fault is one line that
/// names the level, objective and entry where there is one.
class LevelCheck {
public:
    /// Every check on the gameplay scene `file` (and the build list of the data folder); the lines
    /// of its faults, none when it passes.
    static std::vector<std::string> Run(const RunSettings& settings, const std::string& file);
    /// The checks that read the scene's data only, on a scene parsed but not created.
    static std::vector<std::string> CheckData(const Scene& scene);

    /// Entries that the per-level tuning and the runner's mid-level retuning address must hold
    /// enemies spawned from a template.
    static void CheckTunedEntries(const ObjectiveHandler& runner, std::vector<std::string>& faults);
    /// A `Secure` objective that is not a level's last is followed by a `Rescue`.
    static void CheckSecureThenRescue(const ObjectiveHandler& runner, std::vector<std::string>& faults);
    /// The objects the behaviours find by tag or name are there, once.
    static void CheckLookups(const Scene& scene, std::vector<std::string>& faults);

private:
    static void CheckPlayControlOfLevel0(Engine& engine, const std::string& file, std::vector<std::string>& faults);
    static void CheckBuildList(Engine& engine, std::vector<std::string>& faults);
    static void ForEachObject(const Scene& scene, const std::function<void(const GameObject&)>& visit);
};

} // namespace pv::app
