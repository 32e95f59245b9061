/*
 * Wires test buttons to the ad facade, passing on the indices set in the scene: BigSceneIndex for
 * the big banner, SceneIndex for the other show calls. Starting the panel shows the banner and
 * requests a rewarded video from the mediation service directly, bypassing the facade. The buttons
 * expect a facade to exist in the scene.
 */
#include "ads/TestAdsScript.h"

#include "ads/HalvardAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/services/AdMediationService.h"

namespace {
constexpr float kReloadSeconds = 5;
constexpr int kMainMenuBuildIndex = 1;
} // namespace

void TestAdsScript::Bind(pv::ClassBuilder<TestAdsScript>& c) {
    c.Field("SceneIndex", &TestAdsScript::SceneIndex)
        .Field("BigSceneIndex", &TestAdsScript::BigSceneIndex)
        .Field("LoadingAd", &TestAdsScript::LoadingAd)
        .Method("Banner", &TestAdsScript::Banner)
        .Method("BigBanner", &TestAdsScript::BigBanner)
        .Method("HideBanner", &TestAdsScript::HideBanner)
        .Method("ShowInterstitial", &TestAdsScript::ShowInterstitial)
        .Method("RewardedVideo", &TestAdsScript::RewardedVideo)
        .Method("Reload", &TestAdsScript::Reload);
}

void TestAdsScript::OnStart() {
    Banner();
    // Loads under the same SceneIndex that the RewardedVideo button later hands to the facade.
    pv::Required(GetEngine().Service<pv::AdMediationService>(), "the ad-mediation service")
        .LoadRewardedVideo(SceneIndex);
}

void TestAdsScript::Banner() { HalvardAds::Instance(GetEngine())->ShowSmartBanner(SceneIndex); }

void TestAdsScript::BigBanner() { HalvardAds::Instance(GetEngine())->ShowSmartBanner(BigSceneIndex); }

void TestAdsScript::HideBanner() { HalvardAds::Instance(GetEngine())->HideBanner(); }

void TestAdsScript::ShowInterstitial() { HalvardAds::Instance(GetEngine())->ShowInterstitial(SceneIndex); }

void TestAdsScript::RewardedVideo() { HalvardAds::Instance(GetEngine())->ShowRewardedVideo(SceneIndex); }

void TestAdsScript::Reload() { StartRoutine(ReloadLater()); }

// The overlay goes up at once, before the first suspension, and stays for the 5 seconds until the
// scene with build index 1 is loaded.
pv::Routine TestAdsScript::ReloadLater() {
    LoadingAd->Activate();
    co_await pv::WaitSeconds{kReloadSeconds};
    GetEngine().Scenes().LoadScene(kMainMenuBuildIndex);
}
