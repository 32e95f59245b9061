#pragma once
#include <iosfwd>
#include <optional>

#include "app/scenario/RunSettings.h"

namespace pv::app {

/// What `pvgame` does without a display: loads the start scene of the data folder's build list,
/// runs a few seconds of simulated time and prints what happened (scene changes, log lines).
class HeadlessDemo {
public:
    static constexpr double kSeconds = 5;

    /// 0 after the run; 2 when the build list or the start scene cannot be loaded. `frames`
    /// replaces the usual kSeconds of simulated time.
    static int Run(const RunSettings& settings, std::ostream& out, std::ostream& err,
                   std::optional<long long> frames = std::nullopt);
};

} // namespace pv::app
