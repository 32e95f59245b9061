#pragma once
#include <cstdint>
#include <string>

namespace pv {

/// One analytics event as it was sent: a plain name, no parameters.
struct AnalyticsEvent {
    std::uint64_t sequence = 0; ///< 1 for the first event of the process
    std::uint64_t frame = 0;    ///< the engine frame in which it was sent
    double time = 0;            ///< unscaled seconds since the engine started
    std::string name;

    bool operator==(const AnalyticsEvent&) const = default;
};

} // namespace pv
