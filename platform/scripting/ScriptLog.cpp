#include "platform/scripting/ScriptLog.h"

#include <string>

#include "platform/engine/Engine.h"

namespace pv {

void ScriptLog::Write(Engine& engine, std::string_view text, LogLevel level) {
    std::string line = "Quorvo: "; // fixed text: the graphs' log lines, checked by scenarios
    line += text;
    engine.GetLog().Write(level, line);
}

} // namespace pv
