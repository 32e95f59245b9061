#include "platform/scripting/DebugRegistry.h"

#include <algorithm>

#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/scripting/ScriptRuntime.h"

namespace pv {

void DebugRegistry::Bind(ClassBuilder<DebugRegistry>& c) {
    c.Field("breakpoints", &DebugRegistry::breakpoints).Field("currentBreakpoint", &DebugRegistry::currentBreakpoint);
}

void DebugRegistry::OnCreate() { ScriptRuntime::Of(GetEngine()).registry = this; }

void DebugRegistry::OnDestroy() {
    ScriptRuntime& runtime = ScriptRuntime::Of(GetEngine());
    if (runtime.registry.Get() == this) runtime.registry = {};
}

bool DebugRegistry::HasBreakpoint(std::string_view id) const {
    return std::find(breakpoints.begin(), breakpoints.end(), id) != breakpoints.end();
}

void DebugRegistry::Publish(std::string_view key, std::string value) {
    auto it = published_.find(std::string(key));
    if (it == published_.end())
        published_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

const std::string* DebugRegistry::Published(std::string_view key) const {
    auto it = published_.find(std::string(key));
    return it == published_.end() ? nullptr : &it->second;
}

} // namespace pv
