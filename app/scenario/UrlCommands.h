#pragma once

namespace pv::app {

class CommandRegistry;

/// Switches on the URL checks: expect url and expect no-url, on the requests the engine's
/// UrlOpener recorded after the mark (checkpoint channel "url").
class UrlCommands {
public:
    static void Register(CommandRegistry& commands);
};

} // namespace pv::app
