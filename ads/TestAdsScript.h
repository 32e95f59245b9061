#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// A diagnostic panel: one button per facade operation, and a reload of the main menu.
class TestAdsScript : public pv::Behaviour {
public:
    int SceneIndex = 0;
    int BigSceneIndex = 0;
    /// The overlay shown while Reload waits.
    pv::Ref<pv::GameObject> LoadingAd;

    void OnStart() override;
    void Banner();
    void BigBanner();
    void HideBanner();
    void ShowInterstitial();
    void RewardedVideo();
    void Reload();

    static void Bind(pv::ClassBuilder<TestAdsScript>& c);

private:
    pv::Routine ReloadLater();
};
