/*
 * Pushes tagged objects that a character controller runs into. Start attaches a hit listener to
 * the parent object; each hit is stored, then passed through a tag test to the force node. The
 * object and the direction travel between these steps in local_5 and local_2.
 */
#include "graphs/push.h"

#include "platform/engine/Engine.h"
#include "platform/scripting/ControllerCollisionEvents.h"

namespace {

constexpr GraphNode kNode3{3, pv::GameObjectHasTag::kTitle, "e3d6e4b9-d96e-482d-8d50-2d42af1ffe0d"};
constexpr GraphNode kNode1{1, pv::AddForce::kTitle, "aa8b230f-3b05-4392-a6ea-1c0d2f8b9e9d"};
constexpr GraphNode kControllerCollision0{0, "Controller Collision", "a415c4c8-39a4-4721-9e85-eb9025ac45a0"};
constexpr const char* kDirectionId = "1221b5a2-2155-441c-aff7-c0fcbbe8f88d";

constexpr float kForceScale = 10;

} // namespace

push::push() : GraphModel("push") {
    logic_3.Tag = {"push"};
    logic_1.Scale = kForceScale;
    logic_1.UseForceMode = false;
}

void push::Start() {
    local_5.Read();
    // An owner that is already set means the listener was attached before; returning here prevents
    // a second one, which would push twice per hit.
    if (event_0_owner) return;
    event_0_owner = Parent();
    if (pv::GameObject* host = event_0_owner.Get())
        hitListener_ =
            ControllerEventsOf(*host).onHit.Attach([this](const pv::ControllerHit& hit) { Instance_OnHit_0(hit); });
}

void push::OnDestroy() {
    const pv::GameObject* host = event_0_owner.Get();
    // The host or its event component may already be gone at this point, so both are checked
    // before detaching.
    if (pv::ControllerCollisionEvents* events = host ? host->Get<pv::ControllerCollisionEvents>() : nullptr)
        events->onHit.Detach(hitListener_);
}

void push::PublishVariables() {
    Publish("2", kDirectionId, TextOf(local_2));
    Publish(local_5.name, local_5.id, TextOf(local_5.value));
}

void push::Instance_OnHit_0(const pv::ControllerHit& hit) {
    ResetGuard();
    event_0_hit = hit;
    Relay_OnHit_0();
}

void push::Relay_OnHit_0() {
    if (!PassEvent(kControllerCollision0, RelayOf<&push::Relay_OnHit_0>)) return;
    // Both values are stored before the tag test, so they describe the latest hit even when the
    // object isn't tagged and gets no push.
    local_5.Write(event_0_hit.gameObject);
    local_2 = event_0_hit.moveDirection;
    Relay_In_3();
}

void push::Relay_In_3() {
    if (!BeginRelay(kNode3, RelayOf<&push::Relay_In_3>)) return;
    logic_3.Object = local_5.Read();
    logic_3.In();
    if (logic_3.HasAllTags) Relay_In_1();
}

void push::Relay_In_1() {
    if (!BeginRelay(kNode1, RelayOf<&push::Relay_In_1>)) return;
    logic_1.Target = local_5.Read();
    // The direction goes in as reported; the factor of 10 was set on the node in the constructor.
    logic_1.Force = local_2;
    logic_1.In(GetEngine());
}
