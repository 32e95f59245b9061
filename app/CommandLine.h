#pragma once
#include <iosfwd>
#include <optional>
#include <string>

#include "app/Invocation.h"

namespace CLI {
class App;
}

namespace pv::app {

/// The `pvgame` command line (CLI11):
///   pvgame [options]                        the player, or the headless demo without a display
///   pvgame --headless --script FILE [options]
///   pvgame scene check FILE
///   pvgame events
///   pvgame cipher encrypt|decrypt [--pass-file FILE]
///   pvgame soak [--rounds N] SCRIPT... [options]
/// Options: --data DIR, --user-dir DIR, --scene NAME|INDEX, --seed N, --fps N,
/// --platform android|desktop, --device FILE, --log-out FILE, --events-out FILE, --trace, --open-urls;
/// for the window: --width N, --height N, --frames N, --screenshot FILE.png, --record FILE, --overview LEVEL.
class CommandLine {
public:
    /// The invocation, or the exit status when the program should stop at once (--help: 0,
    /// a bad option: 2, with the message on `err`).
    static std::optional<Invocation> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                           int& exitStatus);

private:
    static void AddPlayerOptions(CLI::App& app, PlayerRequest& player);
};

} // namespace pv::app
