/*
 * Keeps the scenario language's commands and checkpoint counters in maps by name. Add stores an
 * entry and notes its family word; SetRun later attaches a handler to an entry that must already
 * exist.
 */
#include "app/scenario/CommandRegistry.h"

#include <stdexcept>

namespace pv::app {

void CommandRegistry::Add(CommandEntry entry) {
    // "expect field" makes "expect" a family; a one-word name adds none.
    if (const auto space = entry.name.find(' '); space != std::string::npos)
        families_.insert(entry.name.substr(0, space));
    // A copy, so the stored entry keeps its own name when it is moved in.
    std::string name = entry.name;
    commands_[std::move(name)] = std::move(entry);
}

void CommandRegistry::SetRun(std::string_view name, CommandRun run, CommandParse check) {
    auto it = commands_.find(name);
    if (it == commands_.end()) throw std::logic_error("no scenario command " + std::string(name));
    CommandEntry& entry = it->second;
    entry.run = std::move(run);
    if (!check) return;
    if (!entry.parse) {
        entry.parse = std::move(check);
        return;
    }
    // The old check moves into the new one and runs first; if it throws, the second is skipped.
    entry.parse = [first = std::move(entry.parse), second = std::move(check)](const ScenarioLine& line,
                                                                              const ClassDB& classes) {
        first(line, classes);
        second(line, classes);
    };
}

const CommandEntry* CommandRegistry::Find(std::string_view name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

bool CommandRegistry::IsFamily(std::string_view word) const { return families_.contains(word); }

void CommandRegistry::AddCheckpoint(std::string channel, CheckpointCounter counter) {
    checkpoints_[std::move(channel)] = std::move(counter);
}

} // namespace pv::app
