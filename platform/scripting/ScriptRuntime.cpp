#include "platform/scripting/ScriptRuntime.h"

#include <memory>

#include "platform/engine/Engine.h"

namespace pv {

ScriptRuntime& ScriptRuntime::Of(Engine& engine) {
    if (ScriptRuntime* existing = engine.Service<ScriptRuntime>()) return *existing;
    return engine.AddService(std::make_unique<ScriptRuntime>());
}

} // namespace pv
