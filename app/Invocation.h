#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/PlayerRequest.h"
#include "app/scenario/RunSettings.h"

namespace pv::app {

/// What `pvgame` was asked to do.
enum class AppMode {
    Demo,          ///< no script: the desktop player where a display exists, else the headless demo
    Script,        ///< --script FILE: in the window where a display exists (unless --headless), else headless
    SceneCheck,    ///< scene check FILE
    LevelCheck,    ///< level check [FILE]: the gameplay scene's rules
    Events,        ///< events: the analytics table
    CipherEncrypt, ///< cipher encrypt: text on standard input to an envelope on standard output
    CipherDecrypt, ///< cipher decrypt: the other way round
    Soak,          ///< soak [--rounds N] SCRIPT...: the scripts back to back, round after round, in one process
};

/// The command line, read: the mode, its file and the run's settings.
struct Invocation {
    AppMode mode = AppMode::Demo;
    std::string file;
    bool headless = false;
    std::vector<std::string> scripts;    ///< soak: the scripts of each round
    int rounds = 10;                     ///< soak: how many rounds
    std::optional<std::string> passFile; ///< cipher: the pass phrase's file; absent: PVGAME_CIPHER_PASS
    RunSettings settings;
    PlayerRequest player;
};

} // namespace pv::app
