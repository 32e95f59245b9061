#pragma once
#include <iosfwd>

#include "app/Invocation.h"
#include "app/PlayerRequest.h"

namespace pv::app {

/// Runs what the command line asked for and gives the process's exit status.
class Program {
public:
    /// Without a launcher (or with --headless, or where the launcher finds no display) every run
    /// is headless: a script through the headless runner, otherwise the headless demo.
    static int Run(const Invocation& invocation, std::ostream& out, std::ostream& err,
                   const PlayerLauncher& launcher = {});
    /// The command line and the run, as `main` does it.
    static int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                    const PlayerLauncher& launcher = {});

private:
    static int CheckScene(const Invocation& invocation, std::ostream& out);
    static int CheckLevels(const Invocation& invocation, std::ostream& out);
    static int RunHeadless(const Invocation& invocation, std::ostream& out, std::ostream& err);
};

} // namespace pv::app
