#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/object/Behaviour.h"

namespace pv {

template <class T>
class ClassBuilder;

/// The graph debugger's side in a scene: the breakpoints set on node identifiers, the breakpoint
/// a graph is stopped at, and the latest value of every variable the graphs publish. The most
/// recently created registry is the one the graphs use.
class DebugRegistry : public Behaviour {
public:
    /// Node identifiers with a breakpoint (scene data, or set by a tool).
    std::vector<std::string> breakpoints;
    /// The identifier of the breakpoint a graph stopped at; empty when none.
    std::string currentBreakpoint;

    bool HasBreakpoint(std::string_view id) const;
    /// Keeps the latest value under the key. Values are for the debugger's display only.
    void Publish(std::string_view key, std::string value);
    /// The latest value published under the key; empty when none.
    const std::string* Published(std::string_view key) const;

    static void Bind(ClassBuilder<DebugRegistry>& c);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::unordered_map<std::string, std::string> published_;
};

} // namespace pv
