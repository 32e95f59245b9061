#include "ads/HalvardIconAd.h"

#include "ads/HalvardAds.h"

namespace {
constexpr float kIconShownSeconds = 8;
constexpr float kIconGoneSeconds = 0.5f;
} // namespace

void HalvardIconAd::Bind(pv::ClassBuilder<HalvardIconAd>& c) { c.Field("sceneIndex", &HalvardIconAd::sceneIndex); }

void HalvardIconAd::ShowIcon() {
    if (pv::Ref<HalvardAds> facade = HalvardAds::Instance(GetEngine())) facade->ShowAdIcon(GetGameObject(), sceneIndex);
}

void HalvardIconAd::HideIcon() {
    if (pv::Ref<HalvardAds> facade = HalvardAds::Instance(GetEngine())) facade->HideAdIcon(GetGameObject(), sceneIndex);
}

void HalvardIconAd::OnEnable() {
    ShowIcon();
    StartRoutine(RefreshIcon());
}

void HalvardIconAd::OnDisable() {
    HideIcon();
    StopRoutines();
}

void HalvardIconAd::OnDestroy() { HideIcon(); }

// Runs until the object is disabled or goes; each pass is what a fresh start of it would do.
pv::Routine HalvardIconAd::RefreshIcon() {
    for (;;) {
        co_await pv::WaitSeconds{kIconShownSeconds};
        HideIcon();
        co_await pv::WaitSeconds{kIconGoneSeconds};
        ShowIcon();
    }
}
