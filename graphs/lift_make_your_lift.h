#pragma once
#include <vector>

#include "graphs/GraphModel.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/scripting/nodes/CompareGameObjects.h"
#include "platform/scripting/nodes/GetChildrenByName.h"
#include "platform/scripting/nodes/GetParent.h"
#include "platform/scripting/nodes/InputEventsFilter.h"
#include "platform/scripting/nodes/MoveToLocationRelative.h"
#include "platform/scripting/nodes/Teleport.h"

/// The controller of multi-floor lifts. It listens to the player's trigger contacts: a call zone
/// ("detect_floor") brings the lift's car ("lift_active") to it at once; standing in a car zone
/// ("detect_lift_1st", "detect_lift_middle", "detect_lift_last") and pressing TOP or BOTTOM moves
/// the car 3.2 units up or down from the zone in 2 seconds. The lift is found from the touched
/// zone's place in the hierarchy, so one graph serves every lift built that way.
class lift_make_your_lift : public GraphModel {
public:
    lift_make_your_lift();

    // Public variables: the keys that send the car up and down (scene data).
    pv::KeyCode BOTTOM = pv::KeyCode::None;
    pv::KeyCode TOP = pv::KeyCode::None;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Event listeners and event relays of the trigger events (event node 0).
    void Instance_OnEnterTrigger_0(pv::GameObject& other);
    void Instance_WhileInsideTrigger_0(pv::GameObject& other);
    void Instance_OnExitTrigger_0(pv::GameObject& other);
    void Relay_OnEnterTrigger_0();
    void Relay_WhileInsideTrigger_0();
    void Relay_OnExitTrigger_0();

    // Node relays.
    void Relay_In_1();
    void Relay_In_4();
    void Relay_In_16();
    void Relay_In_3();
    void Relay_In_5();
    void Relay_In_6();
    void Relay_In_42();
    void Relay_In_9();
    void Relay_In_18();
    void Relay_In_20();
    void Relay_In_21();
    void Relay_In_41();
    void Relay_In_10();
    void Relay_In_7();
    void Relay_In_29();
    void Relay_In_44();
    void Relay_In_27();
    void Relay_In_23();
    void Relay_In_26();
    void Relay_In_28();
    void Relay_In_37();
    void Relay_In_46();
    void Relay_In_38();
    void Relay_In_31();
    void Relay_In_33();
    void Relay_In_32();
    void Relay_Finished_7();
    void Relay_Finished_21();
    void Relay_Finished_28();
    void Relay_Finished_32();

    // Variables.
    ObjectVariable local_12{"12", "6bf46c69-7d2c-4f82-aeea-cbe226e87555"};
    ObjectVariable local_13{"13", "13deef86-ab10-41d0-b646-e1f40a097c97"};
    ObjectVariable etage{"etage", "ca02135e-92b1-43f2-8ede-0d7ac3baea9e"};
    ObjectVariable lift_make{"lift_make", "57124242-5051-41cc-917f-9acae01f5057"};
    ObjectVariable local_14{"14", "7f26144b-9828-4fcd-99a5-4a7bb1fee08f"};
    ObjectVariable local_43{"43", "119a72d1-74c9-4f6a-8c01-1cdd9474031b"};
    ObjectVariable local_45{"45", "451abd81-f1d6-4ed6-97f5-e837d70820fe"};
    ObjectVariable local_47{"47", "10a3d6b2-aa05-411a-b271-5945795e8229"};
    ObjectVariable lift_make_your_lift_{"lift_make_your_lift", "4f426dcb-b394-4b36-bb2d-420f0f88080b"};
    ObjectVariable lift_active{"lift_active", "ae658f33-fe3b-490b-93f4-48b3a5aa3c81"};

    // Nodes.
    pv::CompareGameObjects logic_1, logic_6, logic_29, logic_37;
    pv::GetParent logic_4, logic_16, logic_42, logic_9, logic_44, logic_27, logic_46, logic_38;
    pv::GetChildrenByName logic_3, logic_20, logic_10, logic_26, logic_33;
    pv::Teleport logic_5;
    pv::MoveToLocationRelative logic_7, logic_21, logic_28, logic_32;
    pv::InputEventsFilter logic_18, logic_41, logic_23, logic_31;

    // Event node 0: the object the latest contact reported.
    pv::Ref<pv::GameObject> event_0_GameObject;

protected:
    void UpdateLatentNodes() override;
    void PublishVariables() override;

private:
    TriggerHook trigger_;
    int finished7_ = 0, finished21_ = 0, finished28_ = 0, finished32_ = 0;
};
