#pragma once
#include <string>

#include "app/scenario/RunSettings.h"

namespace pv::app {

/// What `pvgame` was asked to do.
enum class AppMode {
    Demo,       ///< no script: the desktop player where a display exists, else the headless demo
    Script,     ///< --headless --script FILE
    SceneCheck, ///< scene check FILE
    LevelCheck, ///< level check [FILE]: the gameplay scene's rules
    Events,     ///< events: the analytics table
};

/// The command line, read: the mode, its file and the run's settings.
struct Invocation {
    AppMode mode = AppMode::Demo;
    std::string file;
    bool headless = false;
    RunSettings settings;
};

} // namespace pv::app
