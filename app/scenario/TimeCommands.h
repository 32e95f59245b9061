#pragma once

namespace pv::app {

class CommandRegistry;

/// The commands that run frames: frames, wait, until-scene, until-log, until-field, quit.
class TimeCommands {
public:
    static void Register(CommandRegistry& commands);
};

} // namespace pv::app
