/*
 * Plays its owner's second animation clip forward when something enters the trigger, and the same
 * clip backwards when something leaves. An entry runs a chain of relays in one call: list the clip
 * names, pick one, turn it into a string, play it. Results travel between the nodes through the
 * local variables, and the chosen name stays in local_4 for the exit relay, which does no lookup
 * of its own. The two play nodes are then stepped once per frame by the base class.
 */
#include "graphs/active_anim.h"

#include "platform/scripting/TriggerEvents.h"

namespace {

// The identifier is the key by which breakpoints are found, so changing one loses the breakpoints
// set on that node. Nodes 0 and 1 share a title, which makes their log messages look alike.
constexpr GraphNode kNode2{2, pv::GetAnimations::kTitle, "bea4256e-36c2-44c7-9885-bbac88043e5f"};
constexpr GraphNode kNode5{5, pv::GetObjectFromList::kTitle, "2054fa81-6e7c-4c6a-87ac-5fed4b6ea010"};
constexpr GraphNode kNode7{7, pv::ConvertListToString::kTitle, "ff7d5ec0-9bc0-4e20-af25-29cad670a838"};
constexpr GraphNode kNode0{0, pv::PlayAnimation::kTitle, "d59a0625-469d-4e78-be33-9eca03b1d74b"};
constexpr GraphNode kNode1{1, pv::PlayAnimation::kTitle, "cb4ac8b4-df0c-441f-95bf-54df258ececb"};
// One entry serves enter, inside and exit, so a breakpoint on it stops at whichever of the three
// comes first.
constexpr GraphNode kTriggerEvents11{11, "Trigger Events", "432ff218-ce59-45e6-a36b-0753cf4b1858"};
constexpr const char* kClipsId = "6fcfd73d-bea7-4239-b379-0dfbd38cadcd";
constexpr const char* kClipId = "e08409f0-cb34-4bfb-a3b6-bd8ff306dc01";
constexpr const char* kElementId = "3be93fb8-d995-4a62-9b11-96f741b79d35";

// Puts a comma before an item only once there is text: "idle" and "open" give "idle,open", and an
// empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

} // namespace

active_anim::active_anim() : GraphModel("active_anim") {
    logic_5.Index = 1;                // the second clip
    logic_7.Delimiter.assign(1, ','); // (a one-character literal assignment trips a false -Wrestrict in g++ 12)
    logic_7.CleanObjectNames = true;
    // The play nodes get the same target and clip name; the sign of the speed is what separates
    // entry from exit.
    logic_0.SpeedFactor = 1;
    logic_1.SpeedFactor = -1;
}

void active_anim::Awake() {
    // Runs before the parent is set, so nothing here may reach for the engine.
    finished0_ = logic_0.Finished.Attach([this] { Relay_Finished_0(); });
    finished1_ = logic_1.Finished.Attach([this] { Relay_Finished_1(); });
}

void active_anim::Start() {
    // The owner is filled with the parent object during this call, and the relays below read it
    // from then on.
    HookOwnerTriggers(
        event_11_owner, trigger_, [this](pv::GameObject& o) { Instance_OnEnterTrigger_11(o); },
        [this](pv::GameObject& o) { Instance_WhileInsideTrigger_11(o); },
        [this](pv::GameObject& o) { Instance_OnExitTrigger_11(o); });
}

void active_anim::OnDestroy() {
    // The listeners capture this graph, so they must be off the host before the graph is
    // destroyed.
    DetachTriggers(trigger_);
    logic_0.Finished.Detach(finished0_);
    logic_1.Finished.Detach(finished1_);
}

void active_anim::UpdateLatentNodes() {
    logic_0.Update();
    logic_1.Update();
}

void active_anim::PublishVariables() {
    Publish("3", kClipsId, Joined(local_3));
    Publish("4", kClipId, local_4);
    Publish("6", kElementId, local_6);
}

// Events -----------------------------------------------------------------------------------------

void active_anim::Instance_OnEnterTrigger_11(pv::GameObject& other) {
    // Each contact starts counting from zero unless the guard has tripped; a full entry uses four
    // node relays, 2, 5, 7 and 0.
    ResetGuard();
    // Recorded only: the relays act on the owner, whichever object made the contact.
    event_11_GameObject = other;
    Relay_OnEnterTrigger_11();
}

void active_anim::Instance_WhileInsideTrigger_11(pv::GameObject& other) {
    ResetGuard();
    event_11_GameObject = other;
    Relay_WhileInsideTrigger_11();
}

void active_anim::Instance_OnExitTrigger_11(pv::GameObject& other) {
    ResetGuard();
    event_11_GameObject = other;
    Relay_OnExitTrigger_11();
}

void active_anim::Relay_OnEnterTrigger_11() {
    if (!PassEvent(kTriggerEvents11, RelayOf<&active_anim::Relay_OnEnterTrigger_11>)) return;
    Relay_In_2();
}

void active_anim::Relay_WhileInsideTrigger_11() {
    // The result is ignored because nothing follows, yet a breakpoint on the event node can still
    // stop here.
    PassEvent(kTriggerEvents11, RelayOf<&active_anim::Relay_WhileInsideTrigger_11>);
}

void active_anim::Relay_OnExitTrigger_11() {
    if (!PassEvent(kTriggerEvents11, RelayOf<&active_anim::Relay_OnExitTrigger_11>)) return;
    Relay_In_1();
}

// Entry: the owner's second clip, forward ------------------------------------------------------

void active_anim::Relay_In_2() {
    if (!BeginRelay(kNode2, RelayOf<&active_anim::Relay_In_2>)) return;
    logic_2.Target = event_11_owner;
    logic_2.Filter.clear();
    logic_2.In();
    local_3 = logic_2.Animations;
    Relay_In_5();
}

void active_anim::Relay_In_5() {
    if (!BeginRelay(kNode5, RelayOf<&active_anim::Relay_In_5>)) return;
    // The node's own list takes the length and the elements of the variable.
    logic_5.List = local_3;
    logic_5.In();
    local_6 = logic_5.SelectedObject;
    Relay_In_7();
}

void active_anim::Relay_In_7() {
    if (!BeginRelay(kNode7, RelayOf<&active_anim::Relay_In_7>)) return;
    // SetSingle accepts only lists of objects, so the same grow-and-assign step is written out for
    // this text element.
    if (logic_7.Target.empty()) logic_7.Target.resize(1);
    logic_7.Target[0] = local_6;
    logic_7.In();
    // Outlives the chain: the exit relay reads this name later, so it must not be cleared after
    // playing.
    local_4 = logic_7.Result;
    Relay_In_0();
}

void active_anim::Relay_In_0() {
    if (!BeginRelay(kNode0, RelayOf<&active_anim::Relay_In_0>)) return;
    SetSingle(logic_0.Target, event_11_owner);
    logic_0.Animation = local_4;
    logic_0.In();
}

// Exit: the clip chosen at the latest entry, backwards ------------------------------------------

void active_anim::Relay_In_1() {
    if (!BeginRelay(kNode1, RelayOf<&active_anim::Relay_In_1>)) return;
    SetSingle(logic_1.Target, event_11_owner);
    // Holds the name from the latest entry that got as far as node 7, and is empty before the
    // first one.
    logic_1.Animation = local_4;
    logic_1.In();
}

// Nothing is wired to the plays' finished outputs: their relays only pass the protocol.

void active_anim::Relay_Finished_0() { BeginRelay(kNode0, RelayOf<&active_anim::Relay_Finished_0>); }
// Shares node 1's entry with Relay_In_1, so a breakpoint on that node stops at the start and at
// the finish, and the call counts against the guard.
void active_anim::Relay_Finished_1() { BeginRelay(kNode1, RelayOf<&active_anim::Relay_Finished_1>); }
