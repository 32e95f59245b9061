#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/ScenarioLine.h"

namespace pv {
class ClassDB;
class Engine;
} // namespace pv

namespace pv::app {

class ScenarioContext;

/// Checks a line's arguments before anything runs; throws a malformed ScenarioError.
using CommandParse = std::function<void(const ScenarioLine& line, const ClassDB& classes)>;
/// Runs a parsed line between frames (it may run frames itself); throws ScenarioError to stop.
using CommandRun = std::function<void(ScenarioContext& context, const ScenarioLine& line)>;
/// How many entries a checkpoint channel ("log", "event", "ad", "url") holds so far.
using CheckpointCounter = std::function<std::size_t(Engine& engine)>;

/// One command of the scenario language.
struct CommandEntry {
    std::string name = {};  ///< "frames", "expect field": one word, or "expect" and its kind
    std::string usage = {}; ///< as in docs/scenario.md, shown when the number of arguments does not fit
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    bool advancesTime = false; ///< runs frames: the start scene is created before the first such line
    CommandParse parse = {};   ///< further checks of the arguments (optional)
    CommandRun run = {};       ///< empty while the service or piece it needs is not in the build
};

/// Many arguments ("expect events NAME ...").
inline constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

/// The commands of the language by name. Each piece of the game switches its commands on by
/// registering a handler (SetRun) or by providing the service the command looks up; a command
/// without a handler parses, and stops the run with "not available: <command>" when reached.
class CommandRegistry {
public:
    /// Adds a command, replacing one of the same name.
    void Add(CommandEntry entry);
    /// Switches a known command on (or replaces its handler); `check` adds a parse check of the
    /// piece's own (key names, say) after the command's.
    void SetRun(std::string_view name, CommandRun run, CommandParse check = {});
    const CommandEntry* Find(std::string_view name) const;
    /// True for the first word of two-word commands ("expect").
    bool IsFamily(std::string_view word) const;

    /// Adds a checkpoint channel that `mark` records and later checks start from.
    void AddCheckpoint(std::string channel, CheckpointCounter counter);
    const std::map<std::string, CheckpointCounter, std::less<>>& Checkpoints() const { return checkpoints_; }

private:
    std::map<std::string, CommandEntry, std::less<>> commands_;
    std::set<std::string, std::less<>> families_;
    std::map<std::string, CheckpointCounter, std::less<>> checkpoints_;
};

} // namespace pv::app
