#include "app/scenario/ScenarioCommands.h"

#include "app/scenario/AdCommands.h"
#include "app/scenario/AnalyticsCommands.h"
#include "app/scenario/FieldCommands.h"
#include "app/scenario/InputCommands.h"
#include "app/scenario/LogCommands.h"
#include "app/scenario/ObjectCommands.h"
#include "app/scenario/PrefCommands.h"
#include "app/scenario/SceneCommands.h"
#include "app/scenario/ServiceCommands.h"
#include "app/scenario/TimeCommands.h"
#include "app/scenario/UrlCommands.h"
#include "app/scenario/WorldCommands.h"

namespace pv::app {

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
    AdCommands::Register(commands);
}

} // namespace pv::app
