/*
 * Checks a gameplay scene in two passes and gathers the faults as text lines. The first pass
 * parses the file in a short-lived engine and inspects the data without running it. The second
 * sets up the game through HeadlessRunner, plays the scene past its opening and then loads each
 * scene of the build list in that same engine. Faults accumulate in one vector, so one broken rule
 * doesn't hide the others; only a file that cannot be parsed ends the check at once.
 */
#include "app/LevelCheck.h"

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include <fmt/format.h>

#include "app/DocumentedLines.h"
#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "core/GameManager_KX7.h"
#include "missions/LevelSetupTable.h"
#include "missions/ObjectiveHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneLoader.h"
#include "platform/kit/EnemyAI.h"
#include "platform/ui/Button.h"

namespace pv::app {

namespace {
// The opening camera run takes a frame per camera point; this is far past any scene's.
constexpr int kOpeningFrames = 240;

// One object that code finds at run time, by its tag when byTag is set and by its name otherwise.
struct Lookup {
    bool byTag;
    const char* key;
    const char* who; ///< which behaviour looks for it, for the message
};
constexpr Lookup kLookups[] = {
    {true, "UI", "the camera point switcher finds the gameplay manager"},
    {true, "MainCamera", "the damage model finds the dialogs"},
    {true, "camcontrol", "the gameplay manager finds the camera point switcher"},
    {true, "Player", "the kit and the checkpoints find the player"},
    {false, "Missionhandler", "the gameplay manager finds the mission controller"},
};

// Names the template first: an entry that has both a Prefab and an AObject is described by its
// Prefab.
std::string Describe(const AssociatedObject& entry) {
    if (entry.Prefab) return fmt::format("a copy of template '{}'", entry.Prefab->Name());
    if (entry.AObject) return fmt::format("'{}'", entry.AObject->Name());
    return "nothing";
}

// Follows level, objective and entry one index at a time and stops at the first that is out of
// range, so one bad address gives at most one fault. Indices count from 0: with 4 entries, entry 3
// is the last and entry 4 is a fault. An entry that holds only a scene object fails as well, since
// the EnemyAI has to sit on the template.
void CheckEntry(const ObjectiveHandler& runner, int level, int objective, int entry, const char* by,
                std::vector<std::string>& faults) {
    const std::string where = fmt::format("level {}, objective {}, entry {}", level, objective, entry);
    if (level >= static_cast<int>(runner.AllObjectives.size())) return; // reported once per level
    const Level& data = runner.AllObjectives[static_cast<std::size_t>(level)];
    if (objective >= static_cast<int>(data.All.size())) {
        faults.push_back(
            fmt::format("{}: {} addresses it, but the level has {} objectives", where, by, data.All.size()));
        return;
    }
    const auto& entries = data.All[static_cast<std::size_t>(objective)].AsociatedObjects;
    if (entry >= static_cast<int>(entries.size())) {
        faults.push_back(
            fmt::format("{}: {} addresses it, but the objective has {} entries", where, by, entries.size()));
        return;
    }
    const AssociatedObject& a = entries[static_cast<std::size_t>(entry)];
    if (!a.Prefab || !a.Prefab->Get<EnemyAI>())
        faults.push_back(fmt::format("{}: {} addresses it, but it holds {}, not an enemy spawned from a template",
                                     where, by, Describe(a)));
}
} // namespace

std::vector<std::string> LevelCheck::Run(const RunSettings& settings, const std::string& file) {
    std::vector<std::string> faults;
    {
        // This engine exists for parsing only: it gets the classes and the data folder but no
        // services, and it runs no frame. The block destroys it before the runner below builds its
        // own.
        Engine engine;
        GameSetup::RegisterClasses(engine);
        engine.Scenes().SetDataFolder(settings.dataDir);
        std::string error;
        const auto scene = SceneLoader::Parse(engine, file, error);
        // Without a parsed scene there is nothing to inspect or play, so the parse error is the
        // only line returned.
        if (!scene) return {error};
        faults = CheckData(*scene);
    }
    // The rest plays the scene, with a user folder of its own so that no saved progress counts.
    RunSettings fresh = settings;
    // The process id keeps checks that run at the same time in separate folders. The folder is
    // emptied first because an earlier process with the same id may have left one behind.
    const std::filesystem::path user =
        std::filesystem::temp_directory_path() / fmt::format("pvgame-level-check-{}", ::getpid());
    std::filesystem::remove_all(user);
    fresh.userDir = user.string();
    {
        std::ostringstream err;
        HeadlessRunner runner(fresh, err);
        // The runner's messages are collected in a string stream, so a failed setup becomes a
        // fault line instead of output.
        if (!runner.Prepare()) {
            faults.push_back("the game cannot be set up: " + err.str());
        } else {
            // The block ends before the folder is deleted, so the engine that uses it is gone by
            // then.
            CheckPlayControlOfLevel0(runner.GetEngine(), file, faults);
            CheckBuildList(runner.GetEngine(), faults);
        }
    }
    std::error_code ec;
    // The error_code form doesn't throw, so a folder that cannot be removed doesn't cost the
    // caller the faults found.
    std::filesystem::remove_all(user, ec);
    return faults;
}

std::vector<std::string> LevelCheck::CheckData(const Scene& scene) {
    std::vector<std::string> faults;
    const ObjectiveHandler* runner = nullptr;
    ForEachObject(scene, [&](const GameObject& go) {
        // Keeps the first ObjectiveHandler in walk order; the walk itself goes on to the end, as
        // the visitor cannot stop it.
        if (!runner) runner = go.Get<ObjectiveHandler>();
    });
    if (!runner) {
        faults.push_back("the scene has no objective runner (ObjectiveHandler)");
    } else {
        CheckTunedEntries(*runner, faults);
        CheckSecureThenRescue(*runner, faults);
    }
    // Runs even when no objective runner was found, because the lookups depend only on tags and
    // names.
    CheckLookups(scene, faults);
    return faults;
}

void LevelCheck::CheckTunedEntries(const ObjectiveHandler& runner, std::vector<std::string>& faults) {
    for (int level = 0; level < LevelSetupTable::Count(); ++level) {
        // The table may tune more levels than the scene has. With 5 tuned levels and 3 in the
        // scene, levels 3 and 4 give one fault each and their entries are skipped.
        if (level >= static_cast<int>(runner.AllObjectives.size())) {
            faults.push_back(fmt::format("level {}: LevelSetupTable tunes it, but the scene has {} levels", level,
                                         runner.AllObjectives.size()));
            continue;
        }
        // These overrides carry no objective of their own: they address objective 0, while the
        // mid-level rows below name theirs.
        for (const EnemyOverride& o : LevelSetupTable::Find(level)->firstObjective)
            CheckEntry(runner, level, 0, o.entry, "the level's tuning (LevelSetupTable)", faults);
        // The runner retunes mid-level after the swaps to these objectives.
        for (int progress = 1; progress < 8; ++progress)
            for (const ObjectiveOverrides& rows : LevelSetupTable::MidLevel(level, progress))
                for (const EnemyOverride& o : rows.enemies)
                    CheckEntry(runner, level, rows.objective, o.entry,
                               fmt::format("the retuning at objective {}", progress).c_str(), faults);
    }
}

void LevelCheck::CheckSecureThenRescue(const ObjectiveHandler& runner, std::vector<std::string>& faults) {
    for (std::size_t level = 0; level < runner.AllObjectives.size(); ++level) {
        const auto& all = runner.AllObjectives[level].All;
        // Written as i + 1 < size because size() - 1 would wrap round for a level without
        // objectives. The bound also exempts the last objective: Secure, Rescue, Secure passes,
        // while Secure, Kill gives a fault at objective 0.
        for (std::size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i].type == ObjectiveTypes::Secure && all[i + 1].type != ObjectiveTypes::Rescue)
                faults.push_back(fmt::format("level {}, objective {}: a Secure objective that is not the last must be "
                                             "followed by a Rescue, but objective {} is a {}",
                                             level, i, i + 1,
                                             all[i + 1].type == ObjectiveTypes::Kill ? "Kill" : "Secure"));
    }
}

void LevelCheck::CheckLookups(const Scene& scene, std::vector<std::string>& faults) {
    for (const Lookup& lookup : kLookups) {
        int count = 0;
        ForEachObject(scene, [&](const GameObject& go) {
            if (lookup.byTag ? go.Tag() == lookup.key : go.Name() == lookup.key) ++count;
        });
        // Both 0 and 2 or more are faults: a missing object is not found at all, and with
        // duplicates it is unclear which one a lookup returns.
        if (count != 1)
            faults.push_back(fmt::format("{} '{}': {} objects have it, but {} by it, so there must be one",
                                         lookup.byTag ? "tag" : "name", lookup.key, count, lookup.who));
    }
}

void LevelCheck::CheckPlayControlOfLevel0(Engine& engine, const std::string& file, std::vector<std::string>& faults) {
    std::string error;
    if (!engine.Scenes().LoadFileNow(file, error)) {
        faults.push_back(error);
        return;
    }
    // The frames must run before the control is examined, since its visibility is judged as it
    // stands after the opening.
    for (int i = 0; i < kOpeningFrames; ++i) engine.RunFrame();
    const GameManager_KX7* manager = GameManager_KX7::instance.Get();
    if (!manager || !manager->PlayButton) {
        faults.push_back("level 0: the gameplay manager has no play control");
        return;
    }
    const GameObject& play = *manager->PlayButton;
    // Tests the whole parent chain, so a control that is active itself but sits under an inactive
    // parent also counts as hidden.
    if (!play.IsActiveInHierarchy()) {
        faults.push_back(
            fmt::format("level 0: the play control '{}' is hidden once the intro and the opening camera run "
                        "are over, so play can never start",
                        play.Name()));
        return;
    }
    const Button* button = play.Get<Button>();
    bool starts = false;
    // One matching binding is enough, whatever else the button calls. The target must be this very
    // manager, not just an operation of the same name; a control without a Button keeps starts
    // false and is reported.
    if (button)
        for (const ClickBinding& b : button->Bindings())
            starts = starts || (b.operation == "StartGame" && b.component.Get() == manager);
    if (!starts)
        faults.push_back(
            fmt::format("level 0: the play control '{}' does not call the manager's StartGame", play.Name()));
}

void LevelCheck::CheckBuildList(Engine& engine, std::vector<std::string>& faults) {
    const auto count = static_cast<int>(engine.Scenes().BuildList().size());
    for (int index = 0; index < count; ++index) {
        // Marks the log's length before the load, so that only lines from this scene's load and
        // first frame are charged to it, not those of earlier scenes.
        const std::size_t mark = engine.GetLog().Count();
        std::string error;
        if (!engine.Scenes().LoadNow(std::to_string(index), error)) {
            faults.push_back(fmt::format("build index {}: {}", index, error));
            continue;
        }
        engine.RunFrame();
        // Anything above Info level counts as a fault unless DocumentedLines lists its text.
        for (const LogLine& line : engine.GetLog().LinesSince(mark))
            if (line.level != LogLevel::Info && !DocumentedLines::Contains(line.text))
                faults.push_back(
                    fmt::format("build index {} ({}): {}", index, engine.Scenes().ActiveName(), line.text));
    }
}

void LevelCheck::ForEachObject(const Scene& scene, const std::function<void(const GameObject&)>& visit) {
    // The engine's own walk: no recursion per level, so a scene of any depth can be checked.
    for (const Transform* root : scene.Roots())
        root->WalkSubtree([&](const Transform& t) {
            visit(t.GetGameObject());
            return Transform::Walk::Descend;
        });
}

} // namespace pv::app
