#pragma once
#include <vector>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// Hides a set of icons while its own object is shown, and shows them all when it goes.
class IconEnabledisable : public pv::Behaviour {
public:
    std::vector<pv::Ref<pv::GameObject>> icon;

    static void Bind(pv::ClassBuilder<IconEnabledisable>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetIconsActive(bool active);
};
