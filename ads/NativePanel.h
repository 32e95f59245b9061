#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// A native-ad panel whose close button appears only after the ad has been on screen for 5 s of
/// game time; its appearance is counted in analytics.
class NativePanel : public pv::Behaviour {
public:
    pv::Ref<pv::GameObject> Cross;

    static void Bind(pv::ClassBuilder<NativePanel>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    pv::Routine ShowCrossLater();
};
