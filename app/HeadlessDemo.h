#pragma once
#include <iosfwd>
#include <optional>

#include "app/scenario/RunSettings.h"

namespace pv::app {

/// What `pvgame` does without a display: loads the start scene of the data folder's build list,
/// runs it and prints what happened (scene changes, log lines, the player's presses). From the
/// game's own first scene a pilot (DemoPilot) plays on to a level; any other start scene runs for
/// kSeconds of simulated time.
class HeadlessDemo {
public:
    static constexpr double kSeconds = 5;
    /// The longest piloted run: the gameplay scene's background load alone takes about 20 s.
    static constexpr double kMaxSeconds = 120;

    /// 0 after the run; 1 when the pilot did not reach the level; 2 when the build list or the
    /// start scene cannot be loaded. `frames` replaces the usual length (and leaves out the pilot).
    static int Run(const RunSettings& settings, std::ostream& out, std::ostream& err,
                   std::optional<long long> frames = std::nullopt);
};

} // namespace pv::app
