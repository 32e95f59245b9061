#pragma once

namespace pv::app {

class CommandRegistry;

/// `expect ad CALL [ARG ...]` and `expect ads CALL ...`: the calls the game made to the
/// ad-mediation service after the mark (channel "ad"). Without the service they stop the run as
/// not available. Call names and their arguments are listed in docs/scenario.md.
class AdCommands {
public:
    static void Register(CommandRegistry& commands);
};

} // namespace pv::app
