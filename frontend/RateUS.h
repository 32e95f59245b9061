#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {
class Button;
}

/// Makes the button it sits on open the store's rating page through the ad facade found at start
/// (on top of whatever the scene binds to the same button).
class RateUS : public pv::Behaviour {
public:
    pv::Ref<pv::Button> RateUSButton;

    void OnStart() override;

    static void Bind(pv::ClassBuilder<RateUS>& c);
};
