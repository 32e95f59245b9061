#pragma once

namespace pv::app {

class CommandRegistry;

/// Commands on scene objects: call, send, click, move, expect active.
class ObjectCommands {
public:
    static void Register(CommandRegistry& commands);
};

} // namespace pv::app
