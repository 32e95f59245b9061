#pragma once

namespace pv::app {

class CommandRegistry;

/// Switches on the key-value store's commands: pref-set and expect pref, on the engine's PrefsStore.
class PrefCommands {
public:
    static void Register(CommandRegistry& commands);
};

} // namespace pv::app
