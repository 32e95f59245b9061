/*
 * Fills a command registry with the scenario commands by passing it to the Register function of
 * one command group after another.
 */
#include "app/ScenarioCommands.h"

#include "app/AnalyticsCommands.h"
#include "app/FieldCommands.h"
#include "app/InputCommands.h"
#include "app/LogCommands.h"
#include "app/ObjectCommands.h"
#include "app/PrefCommands.h"
#include "app/ReplayCommands.h"
#include "app/SceneCommands.h"
#include "app/ServiceCommands.h"
#include "app/TimeCommands.h"
#include "app/UrlCommands.h"
#include "app/WorldCommands.h"

namespace pv::app {

// Everything goes into the registry given here and nothing is kept on the side, so each new
// registry needs its own call. A further command group has to be added to this list.
void ScenarioCommands::RegisterAll(CommandRegistry& commands) {
    TimeCommands::Register(commands);
    SceneCommands::Register(commands);
    LogCommands::Register(commands);
    FieldCommands::Register(commands);
    ObjectCommands::Register(commands);
    AnalyticsCommands::Register(commands);
    ServiceCommands::Register(commands);
    WorldCommands::Register(commands);
    InputCommands::Register(commands);
    PrefCommands::Register(commands);
    UrlCommands::Register(commands);
    ReplayCommands::Register(commands);
}

} // namespace pv::app
