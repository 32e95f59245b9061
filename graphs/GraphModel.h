#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Ref.h"

namespace pv {
class Engine;
class ScriptRuntime;
class TriggerEvents;
class ControllerCollisionEvents;
struct ControllerHit;
} // namespace pv

/// A node of a graph as the debugger knows it: its number (the one in its relay's name), its
/// title (its kind) and its identifier (its breakpoint id).
struct GraphNode {
    int number;
    const char* title;
    const char* id;
};

/// A scene-object variable of a graph, with the shadow copy of the last value a relay saw. The
/// shadow tells the hook-up step that an event host has changed.
struct ObjectVariable {
    const char* name;
    const char* id;
    pv::Ref<pv::GameObject> value{};
    pv::Ref<pv::GameObject> shadow{};

    pv::Ref<pv::GameObject> Read() {
        shadow = value;
        return value;
    }
    void Write(pv::Ref<pv::GameObject> v) {
        value = v;
        shadow = v;
    }
};

/// The listeners a graph attached to one host's trigger-event component.
struct TriggerHook {
    pv::Ref<pv::GameObject> host{};
    int enter = 0;
    int inside = 0;
    int exit = 0;
};

/// What every node graph of the game shares: its parent object, the relay protocol (the recursion
/// guard and the debug-break check), the frame step, publishing its variables to the debugger, and
/// hooking its event listeners to their hosts. A graph class holds its nodes and variables and
/// one relay per node input and event output; its host component drives it (GraphHost).
class GraphModel {
public:
    /// Node relays allowed between two resets of the counter.
    static constexpr int MaxRelayCallCount = 1000;

    explicit GraphModel(std::string_view className);
    virtual ~GraphModel() = default;
    GraphModel(const GraphModel&) = delete;
    GraphModel& operator=(const GraphModel&) = delete;

    /// The graph's file name: its class name followed by ".quorvo".
    const std::string& FileName() const { return fileName_; }

    // The steps the host component calls, in its life's order.
    /// Creation: subscribes the finished handlers of the latent nodes.
    virtual void Awake() {}
    void SetParent(pv::GameObject& parent);
    /// Hook-up, on the host's first frame.
    virtual void Start() = 0;
    /// The frame step: resets the guard, resumes a paused relay or updates the latent nodes.
    void Update();
    /// Tear-down: detaches every listener the hook-up attached and the finished handlers.
    virtual void OnDestroy() = 0;

    /// Publishes every variable under "<file>:<name>" and under its identifier.
    void UpdateEditorValues();

    // State a debugger or a test may look at.
    int relayCallCount = 0;
    bool m_Breakpoint = false;
    std::function<void()> m_ContinueExecution;

protected:
    using RelayFn = void (*)(GraphModel&);

    /// The relay of a member function, for the continuation a breakpoint keeps.
    template <auto Member>
    static void RelayOf(GraphModel& graph);

    /// Steps 1 and 2 of every node relay: the guard and the debug-break check. False: stop.
    bool BeginRelay(const GraphNode& node, RelayFn relay);
    /// The debug-break check of an event relay (events do not count against the guard).
    bool PassEvent(const GraphNode& eventNode, RelayFn relay) { return CheckDebugBreak(eventNode, relay); }
    /// An event listener's first step: the guard restarts for each event, while it has not tripped.
    void ResetGuard();

    bool CheckDebugBreak(const GraphNode& node, RelayFn relay);
    virtual void UpdateLatentNodes() {}
    /// The graph's variables, for UpdateEditorValues: Publish each.
    virtual void PublishVariables() {}
    void Publish(std::string_view name, std::string_view id, const std::string& value);
    static std::string TextOf(const pv::Ref<pv::GameObject>& object);
    static std::string TextOf(pv::Vec3 v);

    /// A list input wired to one variable: grown to one element if empty, the value as element 0.
    static void SetSingle(std::vector<pv::Ref<pv::GameObject>>& list, pv::Ref<pv::GameObject> value) {
        if (list.empty()) list.resize(1);
        list[0] = value;
    }

    pv::Engine& GetEngine() const { return *engine_; }
    pv::Ref<pv::GameObject> Parent() const { return parent_; }

    /// The host's trigger-event component, added if the host has none, set to raise always.
    pv::TriggerEvents& TriggerEventsOf(pv::GameObject& host);
    using ObjectListener = std::function<void(pv::GameObject&)>;
    /// Hooks the three trigger events of the host a variable holds (the lift graphs): the variable is
    /// filled with the object of that name if empty; a host other than the shadow's moves the
    /// listeners from the previous host to it. An empty host attaches nothing.
    void HookTriggerHost(ObjectVariable& hostVariable, std::string_view hostName, TriggerHook& hook,
                         ObjectListener enter, ObjectListener inside, ObjectListener exit);
    /// Hooks the three trigger events of the graph's own object, once (the owner-field graphs).
    void HookOwnerTriggers(pv::Ref<pv::GameObject>& owner, TriggerHook& hook, ObjectListener enter,
                           ObjectListener inside, ObjectListener exit);
    void AttachTriggers(pv::GameObject& host, TriggerHook& hook, ObjectListener enter, ObjectListener inside,
                        ObjectListener exit);
    static void DetachTriggers(TriggerHook& hook);
    /// The host's controller-collision component, added if the host has none.
    pv::ControllerCollisionEvents& ControllerEventsOf(pv::GameObject& host);

private:
    std::string fileName_;
    pv::Engine* engine_ = nullptr;
    pv::ScriptRuntime* runtime_ = nullptr;
    pv::Ref<pv::GameObject> parent_;
};

namespace detail {
template <class>
struct MemberOf;
template <class C>
struct MemberOf<void (C::*)()> {
    using Class = C;
};
} // namespace detail

template <auto Member>
void GraphModel::RelayOf(GraphModel& graph) {
    using Graph = typename detail::MemberOf<decltype(Member)>::Class;
    (static_cast<Graph&>(graph).*Member)();
}
