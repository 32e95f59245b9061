/*
 * Prints the stored analytics events of a user folder as aligned columns, followed by a count. A
 * missing events file is a normal result with its own message.
 */
#include "app/EventsTable.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/services/EmbeddedAnalyticsService.h"

namespace pv::app {

int EventsTable::Print(const std::string& userDir, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = EmbeddedAnalyticsService::EventsFileIn(userDir);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        out << "no analytics events stored in " << userDir << "\n";
        return 0;
    }
    int skipped = 0;
    const std::vector<AnalyticsEvent> events = EmbeddedAnalyticsService::ReadEventsFile(file, skipped);
    // The widths match those of the rows below; a time of 1.5 is printed as 1.500, right-aligned
    // in ten places.
    out << fmt::format("{:>6}  {:>8}  {:>10}  {}\n", "#", "frame", "time (s)", "event");
    for (const AnalyticsEvent& e : events)
        out << fmt::format("{:>6}  {:>8}  {:>10.3f}  {}\n", e.sequence, e.frame, e.time, e.name);
    out << events.size() << (events.size() == 1 ? " event" : " events") << " in " << file.string() << "\n";
    // Goes to the error stream, so the table can be piped on without it.
    if (skipped > 0) err << skipped << " damaged line(s) of " << file.string() << " were skipped\n";
    return 0;
}

} // namespace pv::app
