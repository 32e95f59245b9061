#pragma once
#include <cstddef>

namespace pv {

/// Limits of the HTTP client; they come from the build settings. Exceeding one is an error result.
struct HttpSettings {
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    std::size_t maxBodyBytes = 16u << 20;
    /// Every request fails (in the next frame): the device profile says the network is down.
    bool offline = false;
    /// Headless runs: each frame's poll waits until the transfers running at its start are over
    /// (within the time limits), so every answer arrives in the frame after its request and a run
    /// is the same frame for frame. The player leaves this off and never waits.
    bool settleEachFrame = false;
};

} // namespace pv
