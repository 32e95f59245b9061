/*
 * Asks for a native ad on this object's panel at every enable and hides it at disable, looking the
 * facade up afresh both times.
 */
#include "ads/HalvardNativeAd.h"

#include "ads/HalvardAds.h"

void HalvardNativeAd::Bind(pv::ClassBuilder<HalvardNativeAd>& c) {
    c.Field("sceneIndex", &HalvardNativeAd::sceneIndex);
}

void HalvardNativeAd::OnEnable() {
    if (pv::Ref<HalvardAds> facade = HalvardAds::Instance(GetEngine()))
        facade->ShowNativeAd(GetGameObject(), sceneIndex);
}

void HalvardNativeAd::OnDisable() {
    if (pv::Ref<HalvardAds> facade = HalvardAds::Instance(GetEngine())) facade->HideNativeAd(sceneIndex);
}
