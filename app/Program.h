#pragma once
#include <iosfwd>

#include "app/Invocation.h"

namespace pv::app {

/// Runs what the command line asked for and gives the process's exit status.
class Program {
public:
    static int Run(const Invocation& invocation, std::ostream& out, std::ostream& err);
    /// The command line and the run, as `main` does it.
    static int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

private:
    static int CheckScene(const Invocation& invocation, std::ostream& out);
    static int CheckLevels(const Invocation& invocation, std::ostream& out);
};

} // namespace pv::app
