#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// A panel the mediation service fills with a native ad while it is on screen. Does nothing in a
/// scene without a facade.
class HalvardNativeAd : public pv::Behaviour {
public:
    int sceneIndex = 0;

    static void Bind(pv::ClassBuilder<HalvardNativeAd>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
