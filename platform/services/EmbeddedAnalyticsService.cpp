#include "platform/services/EmbeddedAnalyticsService.h"

#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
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

namespace {
/// Whether the file ends inside a line, as a run cut off while writing one leaves it.
bool EndsInsideALine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    return in.get() != '\n';
}
} // namespace

void EmbeddedAnalyticsService::Append(const AnalyticsEvent& event) {
    if (writeFailed_) return;
    if (!out_.is_open()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        const bool torn = EndsInsideALine(file_);
        out_.open(file_, std::ios::app | std::ios::binary);
        if (!out_) return ReportWriteFailure("cannot be opened");
        // The torn line stays damaged (and is skipped); this run's first event must not join it.
        if (torn) out_ << '\n';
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
    engine_.GetLog().Error(
        fmt::format("Analytics events file {} {}; events are kept in memory only", file_.string(), what));
}

namespace {

/// A field that is absent reads as zero, as it always has; one of another type damages the line.
bool ReadCount(const nlohmann::json& line, const char* field, std::uint64_t& out) {
    const auto it = line.find(field);
    if (it == line.end()) return true;
    if (!it->is_number_unsigned()) return false; // a text, a fraction, a negative number, ...
    out = it->get<std::uint64_t>();
    return true;
}

bool ReadSeconds(const nlohmann::json& line, const char* field, double& out) {
    const auto it = line.find(field);
    if (it == line.end()) return true;
    if (!it->is_number()) return false;
    out = it->get<double>();
    return true;
}

/// The event of one line, or nothing when the line is damaged: not a JSON object, no text
/// `name`, or any field of the wrong type.
std::optional<AnalyticsEvent> EventOf(const std::string& text) {
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object()) return std::nullopt;
    const auto name = line.find("name");
    if (name == line.end() || !name->is_string()) return std::nullopt;
    AnalyticsEvent event;
    event.name = name->get<std::string>();
    if (!ReadCount(line, "seq", event.sequence) || !ReadCount(line, "frame", event.frame) ||
        !ReadSeconds(line, "time", event.time))
        return std::nullopt;
    return event;
}

} // namespace

std::vector<AnalyticsEvent> EmbeddedAnalyticsService::ReadEventsFile(const std::filesystem::path& file, int& skipped) {
    skipped = 0;
    std::vector<AnalyticsEvent> events;
    std::ifstream in(file, std::ios::binary);
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty()) continue;
        if (std::optional<AnalyticsEvent> event = EventOf(text))
            events.push_back(std::move(*event));
        else
            ++skipped;
    }
    return events;
}

} // namespace pv
