#pragma once

namespace pv::app {

class CommandRegistry;

/// The push and analytics service: push, expect event, expect no-event, expect events. They need
/// the AnalyticsService / PushService of the engine and stop the run as not available without it.
class AnalyticsCommands {
public:
    static void Register(CommandRegistry& commands);
};

} // namespace pv::app
