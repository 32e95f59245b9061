/*
 * Blinks the first child object on a timer for as long as this object is enabled. OnEnable either
 * deactivates the object, when the facade reports ads hidden, or starts the endless Cycle, which
 * OnDisable stops.
 */
#include "ads/SwapIcon.h"

#include "ads/HalvardAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/object/Transform.h"

void SwapIcon::Bind(pv::ClassBuilder<SwapIcon>& c) { c.Field("sceneIndex", &SwapIcon::sceneIndex); }

void SwapIcon::OnEnable() {
    const pv::Ref<HalvardAds> facade = HalvardAds::Instance(GetEngine());
    if (facade && facade->IsHideAds()) {
        GetGameObject().Deactivate();
        return;
    }
    StartRoutine(Cycle());
}

// Each enable starts a new Cycle; without this stop, an older one could go on switching the same
// child.
void SwapIcon::OnDisable() { StopRoutines(); }

void SwapIcon::OnDestroy() {
    if (FacadeExists()) SetFirstChildActive(false);
}

bool SwapIcon::FacadeExists() { return static_cast<bool>(HalvardAds::Instance(GetEngine())); }

// Does nothing when there are no children.
void SwapIcon::SetFirstChildActive(bool active) {
    const auto children = GetTransform().Children();
    if (!children.empty()) children.front()->GetGameObject().SetActive(active);
}

pv::Routine SwapIcon::Cycle() {
    // One loop stands for the fresh copy of the routine that each round starts.
    for (;;) {
        // Counted from the start, the child is off from 6 to 6.5 s, then from 12.5 to 13 s. The
        // facade is looked up before each switch, and without one that switch is skipped.
        co_await pv::WaitSeconds{6};
        if (FacadeExists()) SetFirstChildActive(false);
        co_await pv::WaitSeconds{0.5f};
        if (FacadeExists()) SetFirstChildActive(true);
    }
}
