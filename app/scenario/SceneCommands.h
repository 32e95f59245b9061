#pragma once
#include <string>

#include "app/scenario/ScenarioArg.h"

namespace pv {
class Engine;
}

namespace pv::app {

class CommandRegistry;

/// Scenes and time: load, expect scene, expect timescale.
class SceneCommands {
public:
    static void Register(CommandRegistry& commands);

    /// Whether the active scene is the one named (by name, or by build index for an int).
    static bool IsActiveScene(Engine& engine, const ScenarioArg& scene);
    /// "'PV_GamePlay' (index 2)", as failure lines show the active scene.
    static std::string DescribeActiveScene(Engine& engine);
};

} // namespace pv::app
