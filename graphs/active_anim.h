#pragma once
#include <string>
#include <vector>

#include "graphs/GraphModel.h"
#include "platform/scripting/nodes/ConvertListToString.h"
#include "platform/scripting/nodes/GetAnimations.h"
#include "platform/scripting/nodes/GetObjectFromList.h"
#include "platform/scripting/nodes/PlayAnimation.h"

/// Placed on an animated object with a trigger: whatever enters it plays the object's second clip
/// forward; whatever leaves plays that clip backwards from its end.
class active_anim : public GraphModel {
public:
    active_anim();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Instance_OnEnterTrigger_11(pv::GameObject& other);
    void Instance_WhileInsideTrigger_11(pv::GameObject& other);
    void Instance_OnExitTrigger_11(pv::GameObject& other);
    void Relay_OnEnterTrigger_11();
    void Relay_WhileInsideTrigger_11();
    void Relay_OnExitTrigger_11();

    void Relay_In_2();
    void Relay_In_5();
    void Relay_In_7();
    void Relay_In_0();
    void Relay_In_1();
    void Relay_Finished_0();
    void Relay_Finished_1();

    // Variables.
    std::vector<std::string> local_3; ///< the clip names of the owner's animation player
    std::string local_4;              ///< the chosen clip name
    std::string local_6;              ///< the chosen list element

    pv::GetAnimations logic_2;
    pv::GetObjectFromList logic_5;
    pv::ConvertListToString logic_7;
    pv::PlayAnimation logic_0;
    pv::PlayAnimation logic_1;

    // Event node 11: the owner it listens to, and the object the latest contact reported.
    pv::Ref<pv::GameObject> event_11_owner;
    pv::Ref<pv::GameObject> event_11_GameObject;

protected:
    void UpdateLatentNodes() override;
    void PublishVariables() override;

private:
    TriggerHook trigger_;
    int finished0_ = 0, finished1_ = 0;
};
