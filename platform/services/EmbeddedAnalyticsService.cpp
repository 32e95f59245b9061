#include "platform/services/EmbeddedAnalyticsService.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/engine/Engine.h"

namespace pv {

EmbeddedAnalyticsService::EmbeddedAnalyticsService(Engine& engine, std::filesystem::path userFolder)
    : engine_(engine), file_(EventsFileIn(userFolder)) {}

EmbeddedAnalyticsService::~EmbeddedAnalyticsService() { Flush(); }

std::filesystem::path EmbeddedAnalyticsService::EventsFileIn(const std::filesystem::path& userFolder) {
    return userFolder / "analytics" / "events.jsonl";
}

void EmbeddedAnalyticsService::LogEvent(std::string_view name) {
    AnalyticsEvent event;
    event.sequence = sent_.size() + 1;
    event.frame = engine_.GetClock().FrameCount();
    event.time = engine_.GetClock().UnscaledTime();
    event.name = std::string(name);
    sent_.push_back(event);
    Append(sent_.back());
}

void EmbeddedAnalyticsService::Append(const AnalyticsEvent& event) {
    if (writeFailed_) return;
    if (!out_.is_open()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        out_.open(file_, std::ios::app | std::ios::binary);
        if (!out_) return ReportWriteFailure("cannot be opened");
    }
    const nlohmann::json line = {
        {"seq", event.sequence}, {"frame", event.frame}, {"time", event.time}, {"name", event.name}};
    out_ << line.dump() << '\n';
    if (!out_) ReportWriteFailure("cannot be written");
}

void EmbeddedAnalyticsService::Flush() {
    if (!out_.is_open() || writeFailed_) return;
    out_.flush();
    if (!out_) ReportWriteFailure("cannot be written");
}

void EmbeddedAnalyticsService::ReportWriteFailure(std::string_view what) {
    writeFailed_ = true;
    out_.close();
    engine_.GetLog().Error(fmt::format("Analytics events file {} {}; events are kept in memory only",
                                       file_.string(), what));
}

std::vector<AnalyticsEvent> EmbeddedAnalyticsService::ReadEventsFile(const std::filesystem::path& file,
                                                                     int& skipped) {
    skipped = 0;
    std::vector<AnalyticsEvent> events;
    std::ifstream in(file, std::ios::binary);
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty()) continue;
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object() || !line.contains("name") || !line["name"].is_string()) {
            ++skipped;
            continue;
        }
        AnalyticsEvent event;
        event.sequence = line.value("seq", std::uint64_t{0});
        event.frame = line.value("frame", std::uint64_t{0});
        event.time = line.value("time", 0.0);
        event.name = line["name"].get<std::string>();
        events.push_back(std::move(event));
    }
    return events;
}

} // namespace pv
