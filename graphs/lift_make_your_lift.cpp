/*
 * Moves lift cars in answer to the trigger contacts of one object, looked up as "First Person
 * Controller". Entering a call zone teleports the car of that zone's lift to the zone, while
 * staying in a car zone polls keys and starts a move of one floor up or down. The zone's name
 * selects the flow; from there each flow climbs two parents to reach the lift and searches its
 * children for the car. The flows share the variables for the touched zone, the lift and the car,
 * so a relay must write them before it calls the one that reads them. Moves started here are
 * carried on by the frame step, independently of later contacts.
 */
#include "graphs/lift_make_your_lift.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/scripting/TriggerEvents.h"

namespace {

// Listed by flow: the call zone (1 to 5), the middle zone (6 to 7), the first floor (29 to 28) and
// the last floor (37 to 32). Many nodes share a title, so only the identifier tells them apart for
// breakpoints.
constexpr GraphNode kNode1{1, pv::CompareGameObjects::kTitle, "6513270e-269e-4d37-b2a7-4de452e6b438"};
constexpr GraphNode kNode4{4, pv::GetParent::kTitle, "d23f0824-128b-4f33-8c5c-7fd0a6a3a450"};
constexpr GraphNode kNode16{16, pv::GetParent::kTitle, "9531985d-5d9d-49f8-9818-e811892f902b"};
constexpr GraphNode kNode3{3, pv::GetChildrenByName::kTitle, "36f675cc-81e7-4ef5-a8e2-5d940ed90475"};
constexpr GraphNode kNode5{5, pv::Teleport::kTitle, "6b0d549b-6f03-475a-9600-a35a099950d8"};
constexpr GraphNode kNode6{6, pv::CompareGameObjects::kTitle, "8d116ece-1738-47d9-bd9c-172411e20b8f"};
constexpr GraphNode kNode42{42, pv::GetParent::kTitle, "90c192cf-d3ac-44af-8f21-ddb66cad4a26"};
constexpr GraphNode kNode9{9, pv::GetParent::kTitle, "a170b338-3926-4059-b28c-105d1fb17c23"};
constexpr GraphNode kNode18{18, pv::InputEventsFilter::kTitle, "0fd630f1-f29d-4da9-953f-48f1a09f76b5"};
constexpr GraphNode kNode20{20, pv::GetChildrenByName::kTitle, "0cb1e29c-658c-4a14-95e6-0af593bd04cf"};
constexpr GraphNode kNode21{21, pv::MoveToLocationRelative::kTitle, "8e81973e-0bec-47b0-b898-d190f9ebdacc"};
constexpr GraphNode kNode41{41, pv::InputEventsFilter::kTitle, "6b4cb242-4a23-4596-a217-beaddbc496cb"};
constexpr GraphNode kNode10{10, pv::GetChildrenByName::kTitle, "92276658-1e27-41c0-8a6a-63ec24ede6a4"};
constexpr GraphNode kNode7{7, pv::MoveToLocationRelative::kTitle, "ae97ba94-d0ed-482f-8f6d-05584ef8aa38"};
constexpr GraphNode kNode29{29, pv::CompareGameObjects::kTitle, "923a7369-94e3-4f91-9a61-dbe22e44158b"};
constexpr GraphNode kNode44{44, pv::GetParent::kTitle, "18f135d2-5f55-4203-b018-50c5a38fd547"};
constexpr GraphNode kNode27{27, pv::GetParent::kTitle, "907a70c3-1012-4037-b64c-e4228c38fb29"};
constexpr GraphNode kNode23{23, pv::InputEventsFilter::kTitle, "7f150524-34b9-45df-9e77-69b10f4205b4"};
constexpr GraphNode kNode26{26, pv::GetChildrenByName::kTitle, "c6f87718-6d76-407e-881e-d162ae2eb154"};
constexpr GraphNode kNode28{28, pv::MoveToLocationRelative::kTitle, "ec66a787-95e7-41d1-b731-af10506bf2ef"};
constexpr GraphNode kNode37{37, pv::CompareGameObjects::kTitle, "3f98e277-4cbd-47ad-9c90-a9587403e430"};
constexpr GraphNode kNode46{46, pv::GetParent::kTitle, "c7a2ea20-b2f1-4c94-ae05-319acb5c7427"};
constexpr GraphNode kNode38{38, pv::GetParent::kTitle, "4cdd2055-930d-4eaf-94f4-733f3e7d1bfb"};
constexpr GraphNode kNode31{31, pv::InputEventsFilter::kTitle, "57ee05cd-e009-42c7-bebf-f20686734721"};
constexpr GraphNode kNode33{33, pv::GetChildrenByName::kTitle, "9be4bcfc-49b6-4a08-b2e6-cc3ababced20"};
constexpr GraphNode kNode32{32, pv::MoveToLocationRelative::kTitle, "830e07bc-1e39-4f10-92bd-4acefaecbd38"};
// Shared by the enter, inside and exit relays; a breakpoint here stops at whichever event arrives
// first.
constexpr GraphNode kTriggerEvents0{0, "Trigger Events", "5790f82e-c1d3-4cff-aa3a-f4d46b0a18e8"};
constexpr const char* kBottomId = "b774eb52-48db-40af-b215-8370d269a9a5";
constexpr const char* kTopId = "58d5563d-ab2c-431e-a315-128862c33a4f";

// One floor of the lifts this graph drives, and how long the car takes for it.
constexpr float kFloor = 3.2f;
// With a floor of 3.2 units this makes an average of 1.6 units per second. A changed floor height
// alters the speed unless this is changed too.
constexpr float kTripSeconds = 2.0f;
constexpr const char* kCar = "lift_active";

// The search is not recursive, so the car has to be a direct child of the lift object, named as in
// kCar.
void SetUpCarSearch(pv::GetChildrenByName& node) {
    node.Name = kCar;
    node.SearchMethod = pv::ChildSearchMethod::Matches;
    node.Recursive = false;
}

void SetUpMove(pv::MoveToLocationRelative& node, float dy) {
    node.Location = {0, dy, 0};
    node.TotalTime = kTripSeconds;
}

} // namespace

lift_make_your_lift::lift_make_your_lift() : GraphModel("lift_make_your_lift") {
    // Comparing by name lets one graph serve all zones that carry the same name, although the
    // lookup in Start yields a single object for each name.
    for (pv::CompareGameObjects* compare : {&logic_1, &logic_6, &logic_29, &logic_37}) compare->CompareByName = true;
    for (pv::GetChildrenByName* search : {&logic_3, &logic_20, &logic_10, &logic_26, &logic_33})
        SetUpCarSearch(*search);
    logic_5.UpdateRotation = false;
    // Nodes 21 and 7 are the middle zone's down and up moves, 28 is the first floor's up move and
    // 32 the last floor's down move. Swapping a sign here reverses what the key does in that zone.
    SetUpMove(logic_21, -kFloor);
    SetUpMove(logic_7, kFloor);
    SetUpMove(logic_28, kFloor);
    SetUpMove(logic_32, -kFloor);
}

void lift_make_your_lift::Awake() {
    // The ids are kept because OnDestroy needs them to detach. The parent is not set yet at this
    // point, so the engine is out of reach.
    finished7_ = logic_7.Finished.Attach([this] { Relay_Finished_7(); });
    finished21_ = logic_21.Finished.Attach([this] { Relay_Finished_21(); });
    finished28_ = logic_28.Finished.Attach([this] { Relay_Finished_28(); });
    finished32_ = logic_32.Finished.Attach([this] { Relay_Finished_32(); });
}

void lift_make_your_lift::Start() {
    // Valid only once SetParent has run, which the host component does during creation.
    pv::Engine& engine = GetEngine();
    // The zones are looked up once; a value once found stays.
    if (!logic_1.B) logic_1.B = engine.Find("detect_floor");
    // These three objects supply the names that tell the car zones apart on each inside contact.
    if (!logic_6.B) logic_6.B = engine.Find("detect_lift_middle");
    if (!logic_29.B) logic_29.B = engine.Find("detect_lift_1st");
    if (!logic_37.B) logic_37.B = engine.Find("detect_lift_last");
    for (ObjectVariable* v : {&local_12, &local_13, &etage, &lift_make, &local_14, &local_43, &local_45, &local_47,
                              &lift_make_your_lift_, &lift_active})
        v->Read();
    // When local_13 is empty, it is filled by name, then differs from its empty shadow, and so the
    // listeners are attached.
    HookTriggerHost(
        local_13, "First Person Controller", trigger_, [this](pv::GameObject& o) { Instance_OnEnterTrigger_0(o); },
        [this](pv::GameObject& o) { Instance_WhileInsideTrigger_0(o); },
        [this](pv::GameObject& o) { Instance_OnExitTrigger_0(o); });
}

void lift_make_your_lift::OnDestroy() {
    // The trigger listeners hold a pointer to this graph and live on another object, so they must
    // be removed while the graph still exists.
    DetachTriggers(trigger_);
    logic_7.Finished.Detach(finished7_);
    logic_21.Finished.Detach(finished21_);
    logic_28.Finished.Detach(finished28_);
    logic_32.Finished.Detach(finished32_);
}

void lift_make_your_lift::UpdateLatentNodes() {
    pv::Engine& engine = GetEngine();
    // Carries on the moves that the relays started. The teleport of node 5 is not stepped here: it
    // is done within its relay.
    logic_7.Update(engine);
    logic_21.Update(engine);
    logic_28.Update(engine);
    logic_32.Update(engine);
}

void lift_make_your_lift::PublishVariables() {
    // Repeats the list in Start; a new object variable belongs in both, or the debugger will not
    // show it.
    for (const ObjectVariable* v : {&local_12, &local_13, &etage, &lift_make, &local_14, &local_43, &local_45,
                                    &local_47, &lift_make_your_lift_, &lift_active})
        Publish(v->name, v->id, TextOf(v->value));
    // The keys are published as their numeric values, not as key names.
    Publish("BOTTOM", kBottomId, std::to_string(static_cast<int>(BOTTOM)));
    Publish("TOP", kTopId, std::to_string(static_cast<int>(TOP)));
}

// Events -----------------------------------------------------------------------------------------

void lift_make_your_lift::Instance_OnEnterTrigger_0(pv::GameObject& other) {
    // Restarts the guard for this contact; a complete call takes five node relays: 1, 4, 16, 3 and
    // 5.
    ResetGuard();
    // The listeners sit on the object in local_13, so the one reported here is the zone it
    // touched; its name is compared further on.
    event_0_GameObject = other;
    Relay_OnEnterTrigger_0();
}

void lift_make_your_lift::Instance_WhileInsideTrigger_0(pv::GameObject& other) {
    // Counting restarts with each inside contact, so standing in a zone does not add up to the
    // limit. A middle zone takes 7 node relays with no key down and 11 with both.
    ResetGuard();
    event_0_GameObject = other;
    Relay_WhileInsideTrigger_0();
}

void lift_make_your_lift::Instance_OnExitTrigger_0(pv::GameObject& other) {
    ResetGuard();
    event_0_GameObject = other;
    Relay_OnExitTrigger_0();
}

void lift_make_your_lift::Relay_OnEnterTrigger_0() {
    if (!PassEvent(kTriggerEvents0, RelayOf<&lift_make_your_lift::Relay_OnEnterTrigger_0>)) return;
    // Must be written before the chain starts, since the later relays take the touched zone from
    // this variable and not from the event.
    local_12.Write(event_0_GameObject);
    Relay_In_1();
}

void lift_make_your_lift::Relay_WhileInsideTrigger_0() {
    if (!PassEvent(kTriggerEvents0, RelayOf<&lift_make_your_lift::Relay_WhileInsideTrigger_0>)) return;
    local_12.Write(event_0_GameObject);
    // The three tests run in turn whatever the earlier ones found. Their names differ, so a zone's
    // name matches one of them at most. If one parks at a breakpoint, those after it are refused
    // for this contact.
    Relay_In_6();
    Relay_In_29();
    Relay_In_37();
}

void lift_make_your_lift::Relay_OnExitTrigger_0() {
    if (!PassEvent(kTriggerEvents0, RelayOf<&lift_make_your_lift::Relay_OnExitTrigger_0>)) return;
    // Leaving only records the zone: a move already under way goes on, because the frame step
    // drives it.
    local_12.Write(event_0_GameObject);
}

// The call flow: a "detect_floor" zone brings the car of its lift to it -----------------------

void lift_make_your_lift::Relay_In_1() {
    if (!BeginRelay(kNode1, RelayOf<&lift_make_your_lift::Relay_In_1>)) return;
    logic_1.A = local_12.Read();
    logic_1.In(GetEngine());
    // Only a match continues; contacts with other zones end here.
    if (logic_1.Same) Relay_In_4();
}

void lift_make_your_lift::Relay_In_4() {
    if (!BeginRelay(kNode4, RelayOf<&lift_make_your_lift::Relay_In_4>)) return;
    logic_4.Target = local_12.Read();
    logic_4.In(GetEngine());
    // First step of the climb: the zone's parent. The next relay takes the parent of that object,
    // which is the lift, so a zone must sit exactly two levels below its lift.
    etage.Write(logic_4.Parent);
    Relay_In_16();
}

void lift_make_your_lift::Relay_In_16() {
    if (!BeginRelay(kNode16, RelayOf<&lift_make_your_lift::Relay_In_16>)) return;
    logic_16.Target = etage.Read();
    logic_16.In(GetEngine());
    lift_make.Write(logic_16.Parent);
    Relay_In_3();
}

void lift_make_your_lift::Relay_In_3() {
    if (!BeginRelay(kNode3, RelayOf<&lift_make_your_lift::Relay_In_3>)) return;
    logic_3.Target = lift_make.Read();
    logic_3.In(GetEngine());
    // Written even when the search finds nothing, so the flag below, and not this variable,
    // decides whether to go on.
    local_14.Write(logic_3.FirstChild);
    if (logic_3.ChildrenFound) Relay_In_5();
}

void lift_make_your_lift::Relay_In_5() {
    if (!BeginRelay(kNode5, RelayOf<&lift_make_your_lift::Relay_In_5>)) return;
    // The car is what moves and the touched zone is where it goes.
    SetSingle(logic_5.Target, local_14.Read());
    logic_5.Destination = local_12.Read();
    logic_5.In();
}

// The middle car zone: down, then up ---------------------------------------------------------

void lift_make_your_lift::Relay_In_6() {
    if (!BeginRelay(kNode6, RelayOf<&lift_make_your_lift::Relay_In_6>)) return;
    logic_6.A = local_12.Read();
    logic_6.In(GetEngine());
    // Entered from inside contacts, so the match and the climb after it are repeated for as long
    // as contacts are reported.
    if (logic_6.Same) Relay_In_42();
}

void lift_make_your_lift::Relay_In_42() {
    if (!BeginRelay(kNode42, RelayOf<&lift_make_your_lift::Relay_In_42>)) return;
    logic_42.Target = local_12.Read();
    logic_42.In(GetEngine());
    local_43.Write(logic_42.Parent);
    Relay_In_9();
}

void lift_make_your_lift::Relay_In_9() {
    if (!BeginRelay(kNode9, RelayOf<&lift_make_your_lift::Relay_In_9>)) return;
    logic_9.Target = local_43.Read();
    logic_9.In(GetEngine());
    // Shared with the first-floor and last-floor flows. Both key branches below read it, so it
    // must be written before either is called.
    lift_make_your_lift_.Write(logic_9.Parent);
    // Both keys are tested on each contact, down first, and neither test excludes the other.
    Relay_In_18();
    Relay_In_41();
}

void lift_make_your_lift::Relay_In_18() {
    if (!BeginRelay(kNode18, RelayOf<&lift_make_your_lift::Relay_In_18>)) return;
    // Copied at each check, so a changed BOTTOM counts from the next contact.
    logic_18.Key = BOTTOM;
    logic_18.In(GetEngine());
    if (logic_18.KeyDown) Relay_In_20();
}

void lift_make_your_lift::Relay_In_20() {
    if (!BeginRelay(kNode20, RelayOf<&lift_make_your_lift::Relay_In_20>)) return;
    logic_20.Target = lift_make_your_lift_.Read();
    logic_20.In(GetEngine());
    // Both key branches store the car here, and each searches again before its move instead of
    // relying on an earlier result.
    lift_active.Write(logic_20.FirstChild);
    if (logic_20.ChildrenFound) Relay_In_21();
}

void lift_make_your_lift::Relay_In_21() {
    if (!BeginRelay(kNode21, RelayOf<&lift_make_your_lift::Relay_In_21>)) return;
    SetSingle(logic_21.Target, lift_active.Read());
    logic_21.Source = local_12.Read();
    // Starts the move down of 3.2 units set in the constructor; the frame step carries it through
    // its 2 seconds.
    logic_21.In();
}

void lift_make_your_lift::Relay_In_41() {
    if (!BeginRelay(kNode41, RelayOf<&lift_make_your_lift::Relay_In_41>)) return;
    // The up branch works on the same lift as the down branch but has its own search and move
    // nodes, so breakpoints can be set on each separately.
    logic_41.Key = TOP;
    logic_41.In(GetEngine());
    if (logic_41.KeyDown) Relay_In_10();
}

void lift_make_your_lift::Relay_In_10() {
    if (!BeginRelay(kNode10, RelayOf<&lift_make_your_lift::Relay_In_10>)) return;
    logic_10.Target = lift_make_your_lift_.Read();
    logic_10.In(GetEngine());
    lift_active.Write(logic_10.FirstChild);
    if (logic_10.ChildrenFound) Relay_In_7();
}

void lift_make_your_lift::Relay_In_7() {
    if (!BeginRelay(kNode7, RelayOf<&lift_make_your_lift::Relay_In_7>)) return;
    SetSingle(logic_7.Target, lift_active.Read());
    logic_7.Source = local_12.Read();
    // Starts the opposite move to node 21: 3.2 units up in the same 2 seconds.
    logic_7.In();
}

// The first floor's car zone: up only --------------------------------------------------------

void lift_make_your_lift::Relay_In_29() {
    if (!BeginRelay(kNode29, RelayOf<&lift_make_your_lift::Relay_In_29>)) return;
    logic_29.A = local_12.Read();
    logic_29.In(GetEngine());
    // Reached on each inside contact, also after a middle zone has matched; the name check is what
    // keeps the flows apart.
    if (logic_29.Same) Relay_In_44();
}

void lift_make_your_lift::Relay_In_44() {
    if (!BeginRelay(kNode44, RelayOf<&lift_make_your_lift::Relay_In_44>)) return;
    logic_44.Target = local_12.Read();
    logic_44.In(GetEngine());
    // The intermediate parent has a variable of its own in each car flow, while the lift found
    // from it goes into the shared one.
    local_45.Write(logic_44.Parent);
    Relay_In_27();
}

void lift_make_your_lift::Relay_In_27() {
    if (!BeginRelay(kNode27, RelayOf<&lift_make_your_lift::Relay_In_27>)) return;
    logic_27.Target = local_45.Read();
    logic_27.In(GetEngine());
    lift_make_your_lift_.Write(logic_27.Parent);
    // Only the up key is tested from here, so a car at the first floor cannot be sent below it by
    // this zone.
    Relay_In_23();
}

void lift_make_your_lift::Relay_In_23() {
    if (!BeginRelay(kNode23, RelayOf<&lift_make_your_lift::Relay_In_23>)) return;
    logic_23.Key = TOP;
    logic_23.In(GetEngine());
    if (logic_23.KeyDown) Relay_In_26();
}

void lift_make_your_lift::Relay_In_26() {
    if (!BeginRelay(kNode26, RelayOf<&lift_make_your_lift::Relay_In_26>)) return;
    logic_26.Target = lift_make_your_lift_.Read();
    logic_26.In(GetEngine());
    lift_active.Write(logic_26.FirstChild);
    // With no car under the lift the key press has no effect.
    if (logic_26.ChildrenFound) Relay_In_28();
}

void lift_make_your_lift::Relay_In_28() {
    if (!BeginRelay(kNode28, RelayOf<&lift_make_your_lift::Relay_In_28>)) return;
    // Moves the same distance as node 7 but keeps its own target list, so the two flows do not
    // overwrite each other's input.
    SetSingle(logic_28.Target, lift_active.Read());
    logic_28.Source = local_12.Read();
    logic_28.In();
}

// The last floor's car zone: down only -------------------------------------------------------

void lift_make_your_lift::Relay_In_37() {
    if (!BeginRelay(kNode37, RelayOf<&lift_make_your_lift::Relay_In_37>)) return;
    logic_37.A = local_12.Read();
    logic_37.In(GetEngine());
    // The last of the three tests; a zone matching none of them leaves the lifts alone.
    if (logic_37.Same) Relay_In_46();
}

void lift_make_your_lift::Relay_In_46() {
    if (!BeginRelay(kNode46, RelayOf<&lift_make_your_lift::Relay_In_46>)) return;
    logic_46.Target = local_12.Read();
    logic_46.In(GetEngine());
    local_47.Write(logic_46.Parent);
    Relay_In_38();
}

void lift_make_your_lift::Relay_In_38() {
    if (!BeginRelay(kNode38, RelayOf<&lift_make_your_lift::Relay_In_38>)) return;
    logic_38.Target = local_47.Read();
    logic_38.In(GetEngine());
    lift_make_your_lift_.Write(logic_38.Parent);
    // Mirror of the first-floor flow: only the down key is tested, so this zone cannot send the
    // car above the last floor.
    Relay_In_31();
}

void lift_make_your_lift::Relay_In_31() {
    if (!BeginRelay(kNode31, RelayOf<&lift_make_your_lift::Relay_In_31>)) return;
    logic_31.Key = BOTTOM;
    logic_31.In(GetEngine());
    if (logic_31.KeyDown) Relay_In_33();
}

void lift_make_your_lift::Relay_In_33() {
    if (!BeginRelay(kNode33, RelayOf<&lift_make_your_lift::Relay_In_33>)) return;
    logic_33.Target = lift_make_your_lift_.Read();
    logic_33.In(GetEngine());
    // Replaces whatever car an earlier contact left here, which matters when the zones of several
    // lifts are visited in turn.
    lift_active.Write(logic_33.FirstChild);
    if (logic_33.ChildrenFound) Relay_In_32();
}

void lift_make_your_lift::Relay_In_32() {
    if (!BeginRelay(kNode32, RelayOf<&lift_make_your_lift::Relay_In_32>)) return;
    SetSingle(logic_32.Target, lift_active.Read());
    logic_32.Source = local_12.Read();
    // Starts the move of -3.2 units; as with the other moves, the relay returns at once and the
    // frame step does the rest.
    logic_32.In();
}

// Nothing is wired to the moves' finished outputs: their relays only pass the protocol.

void lift_make_your_lift::Relay_Finished_7() { BeginRelay(kNode7, RelayOf<&lift_make_your_lift::Relay_Finished_7>); }
// Passes the entry of the move node itself, so a breakpoint on node 21 stops both when the move
// starts and when it finishes.
void lift_make_your_lift::Relay_Finished_21() { BeginRelay(kNode21, RelayOf<&lift_make_your_lift::Relay_Finished_21>); }
void lift_make_your_lift::Relay_Finished_28() { BeginRelay(kNode28, RelayOf<&lift_make_your_lift::Relay_Finished_28>); }
void lift_make_your_lift::Relay_Finished_32() { BeginRelay(kNode32, RelayOf<&lift_make_your_lift::Relay_Finished_32>); }
