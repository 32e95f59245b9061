#pragma once
#include "graphs/GraphModel.h"
#include "platform/engine/Math.h"
#include "platform/engine/physics/ControllerHit.h"
#include "platform/scripting/nodes/AddForce.h"
#include "platform/scripting/nodes/GameObjectHasTag.h"

/// Placed on an object that a character controller moves: objects tagged "push" that the
/// controller runs into get a push along its move direction, once per hit.
class push : public GraphModel {
public:
    push();

    void Start() override;
    void OnDestroy() override;

    void Instance_OnHit_0(const pv::ControllerHit& hit);
    void Relay_OnHit_0();
    void Relay_In_3();
    void Relay_In_1();

    // Variables.
    pv::Vec3 local_2{0, 0, 0};                                           ///< the move direction of the latest hit
    ObjectVariable local_5{"5", "e8d79f49-af6d-414c-8a6f-188a424e617b"}; ///< the object hit

    pv::GameObjectHasTag logic_3;
    pv::AddForce logic_1;

    // Event node 0: the owner it listens to, and the latest hit record.
    pv::Ref<pv::GameObject> event_0_owner;
    pv::ControllerHit event_0_hit;

protected:
    void PublishVariables() override;

private:
    int hitListener_ = 0;
};
