#pragma once
#include <vector>

#include "graphs/GraphModel.h"
#include "platform/scripting/nodes/CompareGameObjects.h"
#include "platform/scripting/nodes/GetChildrenByName.h"
#include "platform/scripting/nodes/GetParent.h"
#include "platform/scripting/nodes/InputEventsFilter.h"
#include "platform/scripting/nodes/MoveToLocationRelative.h"
#include "platform/scripting/nodes/Teleport.h"

/// The controller of two-stop lifts. It listens to the player's trigger contacts: a call zone
/// ("detect_01", "detect_02", children of the lift's root) brings the car ("lift_active") to it at
/// once; a tap (the primary pointer button) in "detect_lift_01" sends the car to the upper stop,
/// 3.2 units above the root, and in "detect_lift_02" to the lower stop, the root itself, in 2 s.
class lift_module : public GraphModel {
public:
    lift_module();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Instance_OnEnterTrigger_0(pv::GameObject& other);
    void Instance_WhileInsideTrigger_0(pv::GameObject& other);
    void Instance_OnExitTrigger_0(pv::GameObject& other);
    void Relay_OnEnterTrigger_0();
    void Relay_WhileInsideTrigger_0();
    void Relay_OnExitTrigger_0();

    void Relay_In_1();
    void Relay_In_2();
    void Relay_In_3();
    void Relay_In_12();
    void Relay_In_6();
    void Relay_In_10();
    void Relay_In_9();
    void Relay_In_11();
    void Relay_In_13();
    void Relay_In_17();
    void Relay_In_14();
    void Relay_In_18();
    void Relay_In_15();
    void Relay_In_26();
    void Relay_In_25();
    void Relay_In_21();
    void Relay_In_23();
    void Relay_In_20();
    void Relay_Finished_15();
    void Relay_Finished_20();

    ObjectVariable local_27{"27", "4105cca7-b533-42fc-954c-d2aad7185dda"};
    ObjectVariable local_29{"29", "834c687a-3acb-4266-820b-a2c250b601fc"};
    ObjectVariable local_4{"4", "902a174f-11fa-4ac0-879d-d25a49fe85b0"};
    ObjectVariable local_5{"5", "1b98fbe4-6680-4a11-9ba1-192ec42b7170"};
    ObjectVariable local_7{"7", "111b8aaa-62f2-4d1a-8a78-9cb3d8b9b45c"};
    ObjectVariable local_8{"8", "af5570ee-d8e9-4b15-8452-ef05f542441d"};
    ObjectVariable lift_module_{"lift module", "ed52a241-35b0-4a54-b6a8-0bdf0023b682"};
    ObjectVariable local_16{"16", "601e5b45-7851-4608-8d65-0372e90794df"};
    ObjectVariable local_22{"22", "6b77730f-65bd-4acb-b57a-6a1dfaf8cda9"};

    pv::CompareGameObjects logic_1, logic_6, logic_13, logic_26;
    pv::GetParent logic_2, logic_10, logic_17, logic_25;
    pv::GetChildrenByName logic_3, logic_9, logic_18, logic_23;
    pv::Teleport logic_12, logic_11;
    pv::MoveToLocationRelative logic_15, logic_20;
    pv::InputEventsFilter logic_14, logic_21;

    pv::Ref<pv::GameObject> event_0_GameObject;

protected:
    void UpdateLatentNodes() override;
    void PublishVariables() override;

private:
    TriggerHook trigger_;
    int finished15_ = 0, finished20_ = 0;
};
