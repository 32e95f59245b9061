/*
 * Enabling the component hides the banner and disabling it asks for the smart banner of
 * sceneIndex; an index of 0 is logged, yet still used.
 */
#include "ads/PrivacyPolicyAd.h"

#include "ads/HalvardAds.h"

void PrivacyPolicyAd::Bind(pv::ClassBuilder<PrivacyPolicyAd>& c) {
    c.Field("sceneIndex", &PrivacyPolicyAd::sceneIndex);
}

HalvardAds& PrivacyPolicyAd::Facade() const { return *HalvardAds::Instance(GetEngine()); }

void PrivacyPolicyAd::OnEnable() {
    if (sceneIndex == 0) LogError("Add Scene Index in PrivacyPolicyAd");
    Facade().HideBanner();
}

void PrivacyPolicyAd::OnDisable() { Facade().ShowSmartBanner(sceneIndex); }
