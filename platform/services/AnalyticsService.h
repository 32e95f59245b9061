#pragma once
#include <span>
#include <string_view>

#include "platform/services/AnalyticsEvent.h"

namespace pv {

/// The analytics half of the push and analytics service: events are plain names.
/// Found with `engine.Service<AnalyticsService>()`.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    /// Sends one parameterless event. Throws when the service fails; callers guard it.
    virtual void LogEvent(std::string_view name) = 0;
    /// Every event this process sent, oldest first (what `expect event` looks at).
    virtual std::span<const AnalyticsEvent> SentEvents() const = 0;
};

} // namespace pv
