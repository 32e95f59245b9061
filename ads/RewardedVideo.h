#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {
class AdMediationService;
class Button;
} // namespace pv

/// The rewarded-video panel. It speaks to the mediation service itself: placement 1 first,
/// placement 0 as the fallback. The coins form only marks the reward; the facade credits it when
/// the service reports the video completed.
class RewardedVideo : public pv::Behaviour {
public:
    /// Bound in the scene to the two operations below; the code does not use them.
    pv::Ref<pv::Button> ExchnageCoinsButton;
    pv::Ref<pv::Button> FreeTurnButton;
    /// A coins video was asked for and not yet credited; lives for the whole process.
    static bool isReward;

    void OnShowRewardedVideo();
    void OnShowRewardedVideoCoins();
    void onRewardedVideoAdShown();
    void onRewardedVideoAdCompleted();

    static void Bind(pv::ClassBuilder<RewardedVideo>& c);

protected:
    void OnEnable() override;

private:
    pv::AdMediationService& Service() const;
    void Prefetch(pv::AdMediationService& service) const;
    void ShowReadyVideo(pv::AdMediationService& service) const;
};
