#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace pv {

enum class LogLevel { Info, Warning, Error };

/// One line of the debug log, as captured in memory.
struct LogLine {
    LogLevel level;
    std::string text;
    std::uint64_t frame; ///< the engine frame in which it was written
};

/// The engine's debug log: information, warning and error lines through spdlog, to the console
/// (optional), a file (optional) and an in-memory capture that tests and scenarios read.
class Log {
public:
    Log();
    ~Log();

    void Info(std::string_view text);
    void Warning(std::string_view text);
    void Error(std::string_view text);
    void Write(LogLevel level, std::string_view text);

    /// Everything written so far, oldest first.
    std::span<const LogLine> Lines() const { return lines_; }
    std::size_t Count() const { return lines_.size(); }
    /// Whether some line written at or after `from` contains the text.
    bool Contains(std::string_view text, std::size_t from = 0) const;

    /// Console output at or above a level (off by default, so tests stay quiet).
    void EnableConsole(LogLevel minimum);
    void AddFile(const std::string& path);
    void SetFrame(std::uint64_t frame) { frame_ = frame; }

private:
    std::shared_ptr<spdlog::logger> logger_;
    std::vector<LogLine> lines_;
    std::uint64_t frame_ = 0;
};

} // namespace pv
