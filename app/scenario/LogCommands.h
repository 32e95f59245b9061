#pragma once
#include <cstddef>
#include <string_view>

namespace pv {
class Engine;
struct LogLine;
} // namespace pv

namespace pv::app {

class CommandRegistry;

/// The debug log and checkpoints: mark, expect log, expect no-log.
class LogCommands {
public:
    static void Register(CommandRegistry& commands);

    /// The first log line at or after `from` that contains the text, or null.
    static const LogLine* FindLine(Engine& engine, std::string_view text, std::size_t from);
};

} // namespace pv::app
