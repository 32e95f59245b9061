#pragma once
#include <string_view>

#include "platform/engine/Log.h"

namespace pv {

class Engine;

/// The runtime's log writer: every line a graph or node writes carries the runtime's prefix.
class ScriptLog {
public:
    /// Writes "Quorvo: " + text to the engine log at the level. The engine's log is one record per
    /// line, so the writer's line break is the record's end.
    static void Write(Engine& engine, std::string_view text, LogLevel level);
    static void Warning(Engine& engine, std::string_view text) { Write(engine, text, LogLevel::Warning); }
    static void Error(Engine& engine, std::string_view text) { Write(engine, text, LogLevel::Error); }
};

} // namespace pv
