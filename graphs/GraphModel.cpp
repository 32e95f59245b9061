/*
 * Gives graphs the protocol their relays pass before doing any work: a counter that cuts off
 * runaway chains, then a breakpoint check that can park a relay for a later frame. Relays call one
 * another directly, so a chain started by an event runs to its end inside that one call unless a
 * check refuses it. The frame step either resumes a parked relay or steps the latent nodes, not
 * both. The engine and runtime pointers stay null until the parent is set, so the hook-up must
 * come after that. The remaining code attaches trigger listeners to a host and remembers what is
 * needed to detach them.
 */
#include "graphs/GraphModel.h"

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/scripting/ControllerCollisionEvents.h"
#include "platform/scripting/DebugRegistry.h"
#include "platform/scripting/ScriptLog.h"
#include "platform/scripting/ScriptRuntime.h"
#include "platform/scripting/TriggerEvents.h"

GraphModel::GraphModel(std::string_view className) : fileName_(std::string(className) + ".quorvo") {}

void GraphModel::SetParent(pv::GameObject& parent) {
    parent_ = parent;
    engine_ = &parent.GetEngine();
    runtime_ = &pv::ScriptRuntime::Of(*engine_);
}

bool GraphModel::BeginRelay(const GraphNode& node, RelayFn relay) {
    const int count = relayCallCount;
    // Once tripped the counter stays at the limit: it never resets again, and never overflows.
    if (count < MaxRelayCallCount) relayCallCount = count + 1;
    // Tests the count from before the increment: calls that find 0 to 999 pass, so the 1000th
    // relay still runs and the 1001st is refused and logged.
    if (count >= MaxRelayCallCount) {
        // fixed text: the loop message of the generated graphs
        pv::ScriptLog::Error(GetEngine(),
                             fmt::format("Possible infinite loop detected in Quorvo {} at {}.  If this is in "
                                         "error you can change the Maximum Node Recursion in the "
                                         "Preferences Panel and regenerate the script.",
                                         fileName_, node.title));
        return false;
    }
    return CheckDebugBreak(node, relay);
}

void GraphModel::ResetGuard() {
    // A counter that has reached 1000 is left alone, so later node relays stay refused, while
    // event relays, which skip the counter, still pass.
    if (relayCallCount < MaxRelayCallCount) relayCallCount = 0;
}

bool GraphModel::CheckDebugBreak(const GraphNode& node, RelayFn relay) {
    // While one relay is parked, other relays are refused and their work is dropped, not queued.
    if (m_Breakpoint) return false;
    pv::DebugRegistry* registry = runtime_ ? runtime_->registry.Get() : nullptr;
    if (!registry || !registry->HasBreakpoint(node.id)) return true;
    // The registry still names this node when the parked relay runs again, which is how a resume
    // is told from a new stop. Clearing the name lets the next visit stop again.
    if (registry->currentBreakpoint == node.id) {
        registry->currentBreakpoint.clear(); // resuming
        return true;
    }
    registry->currentBreakpoint = node.id;
    // Published before the pause, so the debugger shows the values as they were when the relay
    // stopped.
    UpdateEditorValues();
    GetEngine().GetLog().Info(
        fmt::format("Quorvo BREAK Node:{} ((Time: {}", node.title, GetEngine().GetClock().TimeSinceStart()));
    runtime_->RequestDebugPause();
    // The continuation calls the relay from its top, so it goes through this check a second time
    // and then does the work it has not yet begun.
    m_ContinueExecution = [this, relay] { relay(*this); };
    m_Breakpoint = true;
    return false;
}

void GraphModel::Update() {
    ResetGuard();
    if (m_ContinueExecution) {
        // Both members are cleared before the call because the resumed relay may reach another
        // breakpoint and set them again. With m_Breakpoint still true, the relay would be refused
        // at once.
        const std::function<void()> resume = std::move(m_ContinueExecution);
        m_ContinueExecution = nullptr;
        m_Breakpoint = false;
        resume();
        // A frame that resumes a relay leaves the latent nodes unstepped until the next one.
        return;
    }
    UpdateEditorValues();
    UpdateLatentNodes();
}

void GraphModel::UpdateEditorValues() {
    // Without a registry there is nobody to show the values to: they are dropped unformatted.
    if (runtime_ && runtime_->registry) PublishVariables();
}

void GraphModel::Publish(std::string_view name, std::string_view id, const std::string& value) {
    // Relies on the check in UpdateEditorValues: neither the runtime nor the registry is tested
    // here. A variable "4" of active_anim goes out as "active_anim.quorvo:4" and again under its
    // identifier.
    pv::DebugRegistry* registry = runtime_->registry.Get();
    registry->Publish(fileName_ + ":" + std::string(name), value);
    registry->Publish(id, value);
}

std::string GraphModel::TextOf(const pv::Ref<pv::GameObject>& object) {
    const pv::GameObject* o = object.Get();
    return o ? o->Name() : std::string("null");
}

std::string GraphModel::TextOf(pv::Vec3 v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }

pv::TriggerEvents& GraphModel::TriggerEventsOf(pv::GameObject& host) {
    pv::TriggerEvents* events = host.Get<pv::TriggerEvents>();
    if (!events) events = &host.Add<pv::TriggerEvents>();
    // Applied to a component the host already had as well, replacing its earlier setting.
    events->SetTimesToTrigger(0);
    return *host.Get<pv::TriggerEvents>();
}

pv::ControllerCollisionEvents& GraphModel::ControllerEventsOf(pv::GameObject& host) {
    pv::ControllerCollisionEvents* events = host.Get<pv::ControllerCollisionEvents>();
    if (!events) events = &host.Add<pv::ControllerCollisionEvents>();
    return *events;
}

void GraphModel::HookTriggerHost(ObjectVariable& hostVariable, std::string_view hostName, TriggerHook& hook,
                                 ObjectListener enter, ObjectListener inside, ObjectListener exit) {
    if (!hostVariable.value) hostVariable.value = GetEngine().Find(hostName);
    // Equal references mean there is nothing to move, which includes a host that is still empty
    // after the lookup.
    if (hostVariable.value == hostVariable.shadow) return;
    // Has to precede the attach, which overwrites the old host and listener ids in the hook.
    DetachTriggers(hook);
    hostVariable.shadow = hostVariable.value;
    if (pv::GameObject* host = hostVariable.value.Get())
        AttachTriggers(*host, hook, std::move(enter), std::move(inside), std::move(exit));
}

void GraphModel::HookOwnerTriggers(pv::Ref<pv::GameObject>& owner, TriggerHook& hook, ObjectListener enter,
                                   ObjectListener inside, ObjectListener exit) {
    // The owner doubles as the "already hooked" mark, so a second call attaches nothing.
    if (owner) return;
    owner = parent_;
    if (pv::GameObject* host = owner.Get())
        AttachTriggers(*host, hook, std::move(enter), std::move(inside), std::move(exit));
}

void GraphModel::AttachTriggers(pv::GameObject& host, TriggerHook& hook, ObjectListener enter, ObjectListener inside,
                                ObjectListener exit) {
    pv::TriggerEvents& events = TriggerEventsOf(host);
    hook.host = host;
    hook.enter = events.onEnter.Attach(std::move(enter));
    hook.inside = events.onInside.Attach(std::move(inside));
    hook.exit = events.onExit.Attach(std::move(exit));
}

void GraphModel::DetachTriggers(TriggerHook& hook) {
    const pv::GameObject* host = hook.host.Get();
    // A host or component that is gone leaves nothing to detach, but the hook is still cleared
    // below, so a repeated call has no stale ids to use.
    if (pv::TriggerEvents* events = host ? host->Get<pv::TriggerEvents>() : nullptr) {
        events->onEnter.Detach(hook.enter);
        events->onInside.Detach(hook.inside);
        events->onExit.Detach(hook.exit);
    }
    hook = {};
}
