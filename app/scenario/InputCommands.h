#pragma once

namespace pv::app {

class CommandRegistry;

/// Switches on the input commands: key, hold, pointer, look. They feed the engine's Input service,
/// which applies them at the samples of the following frames; key names are checked when the
/// script is parsed (docs/input.md).
class InputCommands {
public:
    static void Register(CommandRegistry& commands);
};

} // namespace pv::app
