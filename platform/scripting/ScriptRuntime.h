#pragma once
#include <string>
#include <string_view>

#include "platform/engine/EngineService.h"
#include "platform/engine/object/Ref.h"

namespace pv {

class DebugRegistry;
class Engine;

/// The visual-scripting runtime the node graphs run on: its version text, the debug registry a
/// graph reports to (the most recently created one), and the debugger-pause request. One per engine.
class ScriptRuntime final : public EngineService {
public:
    /// The version the graphs were generated for; a runtime of another version refuses them.
    static constexpr std::string_view kVersion = "1.CMR";

    /// This runtime's version text (tests set another to see the refusal).
    std::string versionText{kVersion};
    /// The debug registry graphs report to; empty when the scene has none.
    Ref<DebugRegistry> registry;

    /// The engine's runtime, added on first use (at a graph's creation, outside the frame's walk
    /// over services).
    static ScriptRuntime& Of(Engine& engine);

    /// A graph asks the debugger to pause. Release builds have no debugger attached: the request
    /// is counted, so tests can see it, and does nothing else.
    void RequestDebugPause() { ++debugPauseRequests_; }
    int DebugPauseRequests() const { return debugPauseRequests_; }

private:
    int debugPauseRequests_ = 0;
};

} // namespace pv
