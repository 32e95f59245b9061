/*
 * Drives a two-stop lift from the player's trigger contacts. Each contact handler stores the
 * reported object and starts chains of relays; a relay loads its node from the variables, runs it,
 * stores the result and calls the next relay. Entering a zone can teleport the car, while staying
 * in one can start a timed move. The touched object travels through all chains in local_27, and
 * the lift is found from that object's parent. Start hooks the contacts up, UpdateLatentNodes
 * keeps the moves running, and OnDestroy releases the listeners.
 */
#include "graphs/lift_module.h"

#include "platform/engine/Engine.h"
#include "platform/scripting/TriggerEvents.h"

namespace {

// The number in each of these constants matches the logic_ node and the Relay_In_ method that use
// it, so the three have to be renumbered together.
constexpr GraphNode kNode1{1, pv::CompareGameObjects::kTitle, "db5b5fab-8f4d-4e27-9da1-494c73cf256d"};
constexpr GraphNode kNode6{6, pv::CompareGameObjects::kTitle, "73ab4876-7734-47c1-87fd-e805ec99108d"};
constexpr GraphNode kNode13{13, pv::CompareGameObjects::kTitle, "309d6b79-965e-4a32-9ae4-45508201e2bd"};
constexpr GraphNode kNode26{26, pv::CompareGameObjects::kTitle, "79cb9e86-830c-41c2-8dcc-69292f45e678"};
constexpr GraphNode kNode2{2, pv::GetParent::kTitle, "2fa91425-cb00-4853-9d2c-67eda13ffe79"};
constexpr GraphNode kNode10{10, pv::GetParent::kTitle, "244caf9c-4dab-4481-b253-edc618187993"};
constexpr GraphNode kNode17{17, pv::GetParent::kTitle, "e3eff9c0-cf44-4d3f-89e7-d15f17362f25"};
constexpr GraphNode kNode25{25, pv::GetParent::kTitle, "986e86cb-0ab8-4b67-a26b-7f62b1852f27"};
constexpr GraphNode kNode3{3, pv::GetChildrenByName::kTitle, "73f778aa-f6fa-4db8-a56a-bd72fb710734"};
constexpr GraphNode kNode9{9, pv::GetChildrenByName::kTitle, "a66b0d38-9d95-447e-bd29-9753a7677796"};
constexpr GraphNode kNode18{18, pv::GetChildrenByName::kTitle, "d4ea65d0-03d7-4684-9f85-58a628518867"};
constexpr GraphNode kNode23{23, pv::GetChildrenByName::kTitle, "09208a65-0f3e-4dd3-902b-938b8743feb6"};
constexpr GraphNode kNode12{12, pv::Teleport::kTitle, "99809225-3def-4a38-a12b-2b8f30b17d0b"};
constexpr GraphNode kNode11{11, pv::Teleport::kTitle, "5387f613-76c4-48ae-8732-1cc007b37e14"};
constexpr GraphNode kNode15{15, pv::MoveToLocationRelative::kTitle, "320094ea-d7a9-4ded-9749-1e2370c6a5b8"};
constexpr GraphNode kNode20{20, pv::MoveToLocationRelative::kTitle, "4b4d8474-a3ea-484d-bbd0-334684e55160"};
constexpr GraphNode kNode14{14, pv::InputEventsFilter::kTitle, "15c1d2df-a996-4aef-812d-0ea67ff12229"};
constexpr GraphNode kNode21{21, pv::InputEventsFilter::kTitle, "6822a6b2-4735-4f1c-a7a1-149075139237"};
constexpr GraphNode kTriggerEvents0{0, "Trigger Events", "ee82ec3f-fee5-45b2-8d1f-e1daff666589"};

// Height of the upper stop as an offset from the lift's root, not from the car; the lower stop is
// offset 0.
constexpr float kUpperStop = 3.2f;
constexpr float kTripSeconds = 2.0f;

} // namespace

lift_module::lift_module() : GraphModel("lift_module") {
    // Comparing by name lets a zone match when it only shares its name with the object in B. Which
    // lift is meant is settled later, through the parent of the touched zone.
    for (pv::CompareGameObjects* compare : {&logic_1, &logic_6, &logic_13, &logic_26}) compare->CompareByName = true;
    for (pv::GetChildrenByName* search : {&logic_3, &logic_9, &logic_18, &logic_23}) {
        search->Name = "lift_active";
        search->SearchMethod = pv::ChildSearchMethod::Matches;
    }
    logic_14.Key = pv::KeyCode::PointerPrimary;
    logic_21.Key = pv::KeyCode::PointerPrimary;
    // Both locations are offsets from the Source that Relay_In_15 and Relay_In_20 set to the
    // lift's root. With an unrotated, unscaled root at height 10, the stops are at 13.2 and 10
    // wherever the car is, so repeated taps for one stop don't add up.
    logic_15.Location = {0, kUpperStop, 0};
    logic_15.TotalTime = kTripSeconds;
    logic_20.Location = {0, 0, 0};
    logic_20.TotalTime = kTripSeconds;
}

void lift_module::Awake() {
    // The returned numbers are kept because OnDestroy needs them to detach these listeners, which
    // capture this.
    finished15_ = logic_15.Finished.Attach([this] { Relay_Finished_15(); });
    finished20_ = logic_20.Finished.Attach([this] { Relay_Finished_20(); });
}

void lift_module::Start() {
    pv::Engine& engine = GetEngine();
    // A reference that is already set is kept; the lookup by name fills only the empty ones.
    if (!logic_1.B) logic_1.B = engine.Find("detect_01");
    if (!logic_6.B) logic_6.B = engine.Find("detect_02");
    if (!logic_13.B) logic_13.B = engine.Find("detect_lift_01");
    if (!logic_26.B) logic_26.B = engine.Find("detect_lift_02");
    for (ObjectVariable* v :
         {&local_27, &local_29, &local_4, &local_5, &local_7, &local_8, &lift_module_, &local_16, &local_22})
        v->Read();
    // These callbacks capture this as well, so the hook kept in trigger_ has to be released before
    // the graph goes away.
    HookTriggerHost(
        local_29, "First Person Controller", trigger_, [this](pv::GameObject& o) { Instance_OnEnterTrigger_0(o); },
        [this](pv::GameObject& o) { Instance_WhileInsideTrigger_0(o); },
        [this](pv::GameObject& o) { Instance_OnExitTrigger_0(o); });
}

void lift_module::OnDestroy() {
    DetachTriggers(trigger_);
    logic_15.Finished.Detach(finished15_);
    logic_20.Finished.Detach(finished20_);
}

// A tap only starts a move through In; the trip is carried on from here, independent of further
// contact events.
void lift_module::UpdateLatentNodes() {
    logic_15.Update(GetEngine());
    logic_20.Update(GetEngine());
}

void lift_module::PublishVariables() {
    // Same variables as the list in Start; a new one belongs in both.
    for (const ObjectVariable* v :
         {&local_27, &local_29, &local_4, &local_5, &local_7, &local_8, &lift_module_, &local_16, &local_22})
        Publish(v->name, v->id, TextOf(v->value));
}

// Events -----------------------------------------------------------------------------------------

void lift_module::Instance_OnEnterTrigger_0(pv::GameObject& other) {
    // The guard is reset before anything else, so the relays set off by this contact begin with a
    // fresh one.
    ResetGuard();
    // Has to be stored before the relay call, because the relay takes no argument and reads the
    // object from this field.
    event_0_GameObject = other;
    Relay_OnEnterTrigger_0();
}

void lift_module::Instance_WhileInsideTrigger_0(pv::GameObject& other) {
    ResetGuard();
    event_0_GameObject = other;
    Relay_WhileInsideTrigger_0();
}

void lift_module::Instance_OnExitTrigger_0(pv::GameObject& other) {
    ResetGuard();
    event_0_GameObject = other;
    Relay_OnExitTrigger_0();
}

void lift_module::Relay_OnEnterTrigger_0() {
    if (!PassEvent(kTriggerEvents0, RelayOf<&lift_module::Relay_OnEnterTrigger_0>)) return;
    // Both chains below read local_27, so it is written first. They test for different zone names,
    // so one contact gets past at most one of the two comparisons.
    local_27.Write(event_0_GameObject);
    Relay_In_1();
    Relay_In_6();
}

// Taps are looked for only in the chains started here, so a tap made outside the car zones moves
// nothing.
void lift_module::Relay_WhileInsideTrigger_0() {
    if (!PassEvent(kTriggerEvents0, RelayOf<&lift_module::Relay_WhileInsideTrigger_0>)) return;
    local_27.Write(event_0_GameObject);
    Relay_In_13();
    Relay_In_26();
}

// Leaving a zone only updates local_27. No chain follows, and a trip already under way is not
// stopped.
void lift_module::Relay_OnExitTrigger_0() {
    if (!PassEvent(kTriggerEvents0, RelayOf<&lift_module::Relay_OnExitTrigger_0>)) return;
    local_27.Write(event_0_GameObject);
}

// Call zones: the car jumps to the zone ---------------------------------------------------------

void lift_module::Relay_In_1() {
    // When BeginRelay refuses, the chain ends here and the later nodes keep their earlier inputs
    // and results.
    if (!BeginRelay(kNode1, RelayOf<&lift_module::Relay_In_1>)) return;
    logic_1.A = local_27.Read();
    logic_1.In(GetEngine());
    if (logic_1.Same) Relay_In_2();
}

// The zone's direct parent is taken as the lift's root, so a zone nested one level deeper would
// make the search for the car start from the wrong object.
void lift_module::Relay_In_2() {
    if (!BeginRelay(kNode2, RelayOf<&lift_module::Relay_In_2>)) return;
    logic_2.Target = local_27.Read();
    logic_2.In(GetEngine());
    local_4.Write(logic_2.Parent);
    Relay_In_3();
}

void lift_module::Relay_In_3() {
    if (!BeginRelay(kNode3, RelayOf<&lift_module::Relay_In_3>)) return;
    logic_3.Target = local_4.Read();
    logic_3.In(GetEngine());
    local_5.Write(logic_3.FirstChild);
    // local_5 is written even when the search finds nothing; this test is what keeps the teleport
    // from running with that result.
    if (logic_3.ChildrenFound) Relay_In_12();
}

void lift_module::Relay_In_12() {
    if (!BeginRelay(kNode12, RelayOf<&lift_module::Relay_In_12>)) return;
    SetSingle(logic_12.Target, local_5.Read());
    // The destination is the touched zone itself, so the zone's placement decides where the car
    // appears, not the stop offsets used by the timed moves.
    logic_12.Destination = local_27.Read();
    logic_12.In();
}

// The same steps as for the first call zone, but with nodes and variables of its own: local_7
// holds the root and local_8 the car.
void lift_module::Relay_In_6() {
    if (!BeginRelay(kNode6, RelayOf<&lift_module::Relay_In_6>)) return;
    logic_6.A = local_27.Read();
    logic_6.In(GetEngine());
    if (logic_6.Same) Relay_In_10();
}

void lift_module::Relay_In_10() {
    if (!BeginRelay(kNode10, RelayOf<&lift_module::Relay_In_10>)) return;
    logic_10.Target = local_27.Read();
    logic_10.In(GetEngine());
    local_7.Write(logic_10.Parent);
    Relay_In_9();
}

void lift_module::Relay_In_9() {
    if (!BeginRelay(kNode9, RelayOf<&lift_module::Relay_In_9>)) return;
    logic_9.Target = local_7.Read();
    logic_9.In(GetEngine());
    local_8.Write(logic_9.FirstChild);
    if (logic_9.ChildrenFound) Relay_In_11();
}

void lift_module::Relay_In_11() {
    if (!BeginRelay(kNode11, RelayOf<&lift_module::Relay_In_11>)) return;
    SetSingle(logic_11.Target, local_8.Read());
    logic_11.Destination = local_27.Read();
    logic_11.In();
}

// Car zones: a tap sends the car to a stop measured from the root ----------------------------

void lift_module::Relay_In_13() {
    // First step of the trip up: zone test, root lookup, tap test, car search, then the move.
    if (!BeginRelay(kNode13, RelayOf<&lift_module::Relay_In_13>)) return;
    logic_13.A = local_27.Read();
    logic_13.In(GetEngine());
    if (logic_13.Same) Relay_In_17();
}

void lift_module::Relay_In_17() {
    if (!BeginRelay(kNode17, RelayOf<&lift_module::Relay_In_17>)) return;
    logic_17.Target = local_27.Read();
    logic_17.In(GetEngine());
    // Written on every pass, before the tap is tested, because Relay_In_18 searches under this
    // root and Relay_In_15 measures the stop from it.
    lift_module_.Write(logic_17.Parent);
    Relay_In_14();
}

void lift_module::Relay_In_14() {
    if (!BeginRelay(kNode14, RelayOf<&lift_module::Relay_In_14>)) return;
    logic_14.In(GetEngine());
    // Until KeyDown is set, each stay contact ends here, having refreshed only the root.
    if (logic_14.KeyDown) Relay_In_18();
}

void lift_module::Relay_In_18() {
    if (!BeginRelay(kNode18, RelayOf<&lift_module::Relay_In_18>)) return;
    logic_18.Target = lift_module_.Read();
    logic_18.In(GetEngine());
    local_16.Write(logic_18.FirstChild);
    if (logic_18.ChildrenFound) Relay_In_15();
}

void lift_module::Relay_In_15() {
    if (!BeginRelay(kNode15, RelayOf<&lift_module::Relay_In_15>)) return;
    SetSingle(logic_15.Target, local_16.Read());
    // Measuring from the root rather than the car gives the upper stop a fixed place: Location (0,
    // 3.2, 0) is 3.2 above the root even if the car is already halfway up.
    logic_15.Source = lift_module_.Read();
    logic_15.In();
}

// First step of the trip down, built like the trip up.
void lift_module::Relay_In_26() {
    if (!BeginRelay(kNode26, RelayOf<&lift_module::Relay_In_26>)) return;
    logic_26.A = local_27.Read();
    logic_26.In(GetEngine());
    if (logic_26.Same) Relay_In_25();
}

void lift_module::Relay_In_25() {
    if (!BeginRelay(kNode25, RelayOf<&lift_module::Relay_In_25>)) return;
    logic_25.Target = local_27.Read();
    logic_25.In(GetEngine());
    // The trip up uses this variable too. That works because each chain writes it before reading
    // it, and the chains run one after the other.
    lift_module_.Write(logic_25.Parent);
    Relay_In_21();
}

void lift_module::Relay_In_21() {
    if (!BeginRelay(kNode21, RelayOf<&lift_module::Relay_In_21>)) return;
    logic_21.In(GetEngine());
    if (logic_21.KeyDown) Relay_In_23();
}

void lift_module::Relay_In_23() {
    if (!BeginRelay(kNode23, RelayOf<&lift_module::Relay_In_23>)) return;
    logic_23.Target = lift_module_.Read();
    logic_23.In(GetEngine());
    local_22.Write(logic_23.FirstChild);
    if (logic_23.ChildrenFound) Relay_In_20();
}

void lift_module::Relay_In_20() {
    if (!BeginRelay(kNode20, RelayOf<&lift_module::Relay_In_20>)) return;
    SetSingle(logic_20.Target, local_22.Read());
    // With a Location of (0, 0, 0), the target is the root's own position, so this node brings the
    // car down from any height.
    logic_20.Source = lift_module_.Read();
    logic_20.In();
}

// Nothing is wired to the moves' finished outputs: their relays only pass the protocol.

void lift_module::Relay_Finished_15() { BeginRelay(kNode15, RelayOf<&lift_module::Relay_Finished_15>); }
void lift_module::Relay_Finished_20() { BeginRelay(kNode20, RelayOf<&lift_module::Relay_Finished_20>); }
