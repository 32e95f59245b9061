#pragma once
#include <string>

#include "app/PlayerRequest.h"
#include "app/RunSettings.h"

namespace pv::app {

/// What `pvgame` was asked to do.
enum class AppMode {
    Demo,       ///< no script: the desktop player where a display exists, else the headless demo
    Script,     ///< --script FILE: in the window where a display exists (unless --headless), else headless
    SceneCheck, ///< scene check FILE
    Events,     ///< events: the analytics table
};

/// The command line, read: the mode, its file and the run's settings.
struct Invocation {
    AppMode mode = AppMode::Demo;
    std::string file;
    bool headless = false;
    RunSettings settings;
    PlayerRequest player;
};

} // namespace pv::app
