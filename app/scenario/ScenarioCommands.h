#pragma once

namespace pv::app {

class CommandRegistry;

/// Every command of the scenario language (docs/scenario.md), registered in one go.
class ScenarioCommands {
public:
    static void RegisterAll(CommandRegistry& commands);
};

} // namespace pv::app
