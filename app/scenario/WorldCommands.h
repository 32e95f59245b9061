#pragma once

namespace pv::app {

class CommandRegistry;

/// Switches on the commands of the physical world and the character kit: touch, touch-hold
/// (contacts injected into the physics world) and damage (a gun hit). The physics world must be
/// an engine service; without it these stop the run as not available.
class WorldCommands {
public:
    static void Register(CommandRegistry& commands);
};

} // namespace pv::app
