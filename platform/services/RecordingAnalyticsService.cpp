/*
 * Appends each logged event to a list in memory, numbered from 1, or throws when a failure message
 * is set.
 */
#include "platform/services/RecordingAnalyticsService.h"

#include <stdexcept>

namespace pv {

void RecordingAnalyticsService::LogEvent(std::string_view name) {
    // Throwing first keeps a failed event out of the list, so the sequence numbers have no gaps.
    if (failure_) throw std::runtime_error(*failure_);
    AnalyticsEvent event;
    event.sequence = sent_.size() + 1;
    event.name = std::string(name);
    sent_.push_back(std::move(event));
}

std::vector<std::string> RecordingAnalyticsService::Names() const {
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : sent_) names.push_back(e.name);
    return names;
}

} // namespace pv
