#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/services/AnalyticsService.h"

namespace pv {

/// Test double of the analytics service: keeps the events in memory and can be told to fail.
class RecordingAnalyticsService final : public EngineService, public AnalyticsService {
public:
    void LogEvent(std::string_view name) override;
    std::span<const AnalyticsEvent> SentEvents() const override { return sent_; }

    /// From now on every LogEvent throws a std::runtime_error with this message (none: sends again).
    void FailWith(std::optional<std::string> message) { failure_ = std::move(message); }
    /// The names sent, oldest first.
    std::vector<std::string> Names() const;

private:
    std::vector<AnalyticsEvent> sent_;
    std::optional<std::string> failure_;
};

} // namespace pv
