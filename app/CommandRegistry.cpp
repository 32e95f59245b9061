/*
 * Keeps the scenario commands by name, with the first words of the names that have several, and
 * the checkpoint counters by channel. A command has to be added before SetRun can attach its code.
 */
#include "app/CommandRegistry.h"

#include <stdexcept>

namespace pv::app {

// A name such as "wait scene" also records "wait" as a family. Adding a name again replaces the
// whole spec, including what SetRun attached.
void CommandRegistry::Add(CommandSpec spec) {
    if (const auto space = spec.name.find(' '); space != std::string::npos) families_.insert(spec.name.substr(0, space));
    std::string name = spec.name;
    commands_[std::move(name)] = std::move(spec);
}

void CommandRegistry::SetRun(std::string_view name, CommandRun run, CommandParse check) {
    auto it = commands_.find(name);
    if (it == commands_.end()) throw std::logic_error("no scenario command " + std::string(name));
    CommandSpec& spec = it->second;
    spec.run = std::move(run);
    if (!check) return;
    if (!spec.parse) {
        spec.parse = std::move(check);
        return;
    }
    // Checks add up while run is replaced. The earlier parse goes first, and if it throws the new
    // check is not reached.
    spec.parse = [first = std::move(spec.parse), second = std::move(check)](const ScenarioLine& line, const ClassDB& classes) {
        first(line, classes);
        second(line, classes);
    };
}

const CommandSpec* CommandRegistry::Find(std::string_view name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

bool CommandRegistry::IsFamily(std::string_view word) const { return families_.contains(word); }

void CommandRegistry::AddCheckpoint(std::string channel, CheckpointCounter counter) {
    checkpoints_[std::move(channel)] = std::move(counter);
}

} // namespace pv::app
