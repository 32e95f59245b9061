#pragma once
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/services/AnalyticsService.h"

namespace pv {

class Engine;

/// The embedded analytics service: each event is kept in memory and appended as one JSON line to
/// `<user data folder>/analytics/events.jsonl` ({"seq":1,"frame":42,"time":0.7,"name":"..."}).
/// Lines are flushed at the end of every frame and on quit, so an event is on disk by the end of
/// the frame that sent it. A file that cannot be written is reported once; events stay in memory.
class EmbeddedAnalyticsService final : public EngineService, public AnalyticsService {
public:
    EmbeddedAnalyticsService(Engine& engine, std::filesystem::path userFolder);
    ~EmbeddedAnalyticsService() override;

    void LogEvent(std::string_view name) override;
    std::span<const AnalyticsEvent> SentEvents() const override { return sent_; }

    /// Where this service appends its events.
    const std::filesystem::path& EventsFile() const { return file_; }
    /// The events stored in a file, oldest first (for `pvgame events`). Damaged lines (a torn last
    /// line, no text `name`, a field of the wrong type) are skipped and counted in `skipped`. A
    /// missing file has no events. Never throws for what the file holds.
    static std::vector<AnalyticsEvent> ReadEventsFile(const std::filesystem::path& file, int& skipped);
    /// The file under a user data folder.
    static std::filesystem::path EventsFileIn(const std::filesystem::path& userFolder);

    void OnFrameEnd() override { Flush(); }
    void OnQuit() override { Flush(); }

private:
    void Append(const AnalyticsEvent& event);
    void Flush();
    void ReportWriteFailure(std::string_view what);

    Engine& engine_;
    std::filesystem::path file_;
    std::ofstream out_;
    std::vector<AnalyticsEvent> sent_;
    bool writeFailed_ = false;
};

} // namespace pv
