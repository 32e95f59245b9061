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
///
/// Positions in the capture are absolute: line N is the N-th line ever written, so a mark taken
/// with Count() stays valid after older lines were let go (a long session in the window keeps
/// only its latest lines; headless runs keep everything by default).
class Log {
public:
    Log();
    ~Log();

    void Info(std::string_view text);
    void Warning(std::string_view text);
    void Error(std::string_view text);
    void Write(LogLevel level, std::string_view text);

    /// The lines kept, oldest first (everything written, unless a limit let the oldest go).
    std::span<const LogLine> Lines() const { return lines_; }
    /// The kept lines written at or after position `from`.
    std::span<const LogLine> LinesSince(std::size_t from) const;
    /// How many lines were ever written: the position the next line gets.
    std::size_t Count() const { return dropped_ + lines_.size(); }
    /// Whether some kept line written at or after position `from` contains the text.
    bool Contains(std::string_view text, std::size_t from = 0) const;
    /// Keeps at most about `lines` lines in memory (0: keep all, the default); when the capture
    /// passes the limit the older half goes, so the cost stays constant per line.
    void KeepAtMost(std::size_t lines);

    /// Console output at or above a level (off by default, so tests stay quiet).
    void EnableConsole(LogLevel minimum);
    void AddFile(const std::string& path);
    void SetFrame(std::uint64_t frame) { frame_ = frame; }

private:
    std::shared_ptr<spdlog::logger> logger_;
    void LetOldLinesGo();

    std::vector<LogLine> lines_;
    std::size_t dropped_ = 0; ///< lines let go, all older than lines_
    std::size_t limit_ = 0;
    std::uint64_t frame_ = 0;
};

} // namespace pv
