#include "app/scenario/CommandRegistry.h"
#include "app/scenario/ScenarioCommands.h"

namespace pv::app {

// The ad-mediation service switches these on with SetRun (and a checkpoint channel "ad") when it
// joins the build; until then a script that reaches one stops with "not available".
void ScenarioCommands::RegisterAds(CommandRegistry& commands) {
    commands.Add({.name = "expect ad", .usage = "expect ad CALL [ARG ...]", .minArgs = 1, .maxArgs = kAnyCount});
    commands.Add({.name = "expect ads", .usage = "expect ads CALL ...", .minArgs = 0, .maxArgs = kAnyCount});
}

} // namespace pv::app
