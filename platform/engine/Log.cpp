/*
 * Stores each log line in memory with its frame number and forwards it to whatever sinks have been
 * attached. Writes at all three levels go through one function, which captures first, then
 * forwards, then trims. Trimming adds to a running count of dropped lines, which lets readers turn
 * absolute positions into indexes.
 */
#include "platform/engine/Log.h"

#include <algorithm>

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace pv {

namespace {
spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}
} // namespace

Log::Log() : logger_(std::make_shared<spdlog::logger>("pvgame")) {
    // The logger passes everything, so each sink's own level decides what it shows.
    logger_->set_level(spdlog::level::trace);
    logger_->set_pattern("[%l] %v");
    logger_->flush_on(spdlog::level::info);
}

Log::~Log() = default;

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text), frame_});
    // The text goes in as an argument, so braces in it are not parsed as a format string.
    if (!logger_->sinks().empty()) logger_->log(ToSpd(level), "{}", text);
    if (limit_ != 0 && lines_.size() > limit_) LetOldLinesGo();
}

std::span<const LogLine> Log::LinesSince(std::size_t from) const {
    // With 51 lines dropped, position 60 is index 9, and positions before 51 start at the oldest
    // kept line. The span points into lines_, so a later write can invalidate it.
    const std::size_t first = from > dropped_ ? from - dropped_ : 0;
    return std::span<const LogLine>(lines_).subspan(std::min(first, lines_.size()));
}

bool Log::Contains(std::string_view text, std::size_t from) const {
    for (const LogLine& line : LinesSince(from))
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void Log::KeepAtMost(std::size_t lines) {
    limit_ = lines;
    if (limit_ != 0 && lines_.size() > limit_) LetOldLinesGo();
}

void Log::LetOldLinesGo() {
    // With a limit of 100, the 101st line leaves 50 and drops 51.
    const std::size_t keep = limit_ / 2;
    const std::size_t drop = lines_.size() - keep;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
}

void Log::EnableConsole(LogLevel minimum) {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_st>();
    sink->set_level(ToSpd(minimum));
    sink->set_pattern("[%l] %v");
    logger_->sinks().push_back(sink);
}

void Log::AddFile(const std::string& path) {
    // True empties an existing file on opening.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, true);
    sink->set_pattern("[%l] %v");
    logger_->sinks().push_back(sink);
}

} // namespace pv
