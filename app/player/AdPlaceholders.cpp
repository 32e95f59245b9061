/*
 * Draws labelled rectangles in place of the ads that the mediation service reports as showing. Of
 * rebuilds the list on each call, and Place gives each ad its label, colour and area, asking
 * HostRect for the formats that sit on a game object. An ad whose host has no usable area is left
 * out. Draw scales the areas from the reference screen to the window and submits them as one
 * batch.
 */
#include "app/player/AdPlaceholders.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "app/player/QuadBatch.h"
#include "app/player/UiRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/object/GameObject.h"
#include "platform/services/EmbeddedAdMediationService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

namespace pv::app {

namespace {
constexpr int kLabelSize = 22;

// Must agree with Place, which gives these same formats the full-screen area.
bool CoversTheScreen(AdFormat format) { return format == AdFormat::Interstitial || format == AdFormat::RewardedVideo; }
} // namespace

// On false the rectangle is left as it was. A host that is missing, inactive or without a
// RectTransform has no area to fill.
bool AdPlaceholders::HostRect(const GameObject* host, UiRect& rect) {
    if (!host || !host->IsActiveInHierarchy()) return false;
    const RectTransform* area = host->Get<RectTransform>();
    if (!area) return false;
    rect = area->ScreenRect();
    return true;
}

bool AdPlaceholders::Place(const ShownAd& ad, Placeholder& placeholder) {
    placeholder.label = fmt::format("{} ad, placement {}", AdFormatName(ad.format), ad.placement);
    switch (ad.format) {
    case AdFormat::Banner:
        placeholder.rect = kBanner;
        placeholder.color = kBannerColor;
        return true;
    case AdFormat::Interstitial:
        placeholder.rect = kFullScreen;
        placeholder.color = kInterstitialColor;
        return true;
    case AdFormat::RewardedVideo:
        placeholder.rect = kFullScreen;
        placeholder.color = kRewardedColor;
        return true;
    // The colour is set even if the host has no area; the false result makes Of discard the whole
    // placeholder.
    case AdFormat::Native: placeholder.color = kNativeColor; return HostRect(ad.host.Get(), placeholder.rect);
    case AdFormat::Icon: placeholder.color = kIconColor; return HostRect(ad.host.Get(), placeholder.rect);
    }
    return false;
}

std::vector<AdPlaceholders::Placeholder> AdPlaceholders::Of(const Engine& engine) {
    const auto* ads = engine.Service<EmbeddedAdMediationService>();
    if (!ads) return {};
    // A local copy, so the reordering leaves the service's own list alone. The partition is
    // stable, which keeps the service's order within each of the two groups.
    std::vector<ShownAd> showing = ads->Showing();
    // An interstitial or a video covers the rest, as it does on a device.
    std::stable_partition(showing.begin(), showing.end(),
                          [](const ShownAd& ad) { return !CoversTheScreen(ad.format); });
    std::vector<Placeholder> placeholders;
    for (const ShownAd& ad : showing) {
        Placeholder placeholder;
        if (Place(ad, placeholder)) placeholders.push_back(std::move(placeholder));
    }
    return placeholders;
}

void AdPlaceholders::Draw(const Engine& engine, QuadBatch& batch, UiRenderer& ui, Vec2 window) {
    const std::vector<Placeholder> placeholders = Of(engine);
    if (placeholders.empty()) return;
    // Each axis is scaled by itself. A 1920 by 1080 window gives 1.5 on both, so the banner from
    // (320, 0) to (960, 100) covers (480, 0) to (1440, 150). With another aspect ratio the
    // rectangles stretch, while the label text follows the height alone.
    const Vec2 scale = window / kReferenceScreen;
    // One unit is one pixel with the origin at the bottom left, matching the placeholders'
    // rectangles.
    batch.Begin(glm::ortho(0.0f, window.x, 0.0f, window.y));
    for (const Placeholder& placeholder : placeholders) {
        const UiRect rect{placeholder.rect.min * scale, placeholder.rect.max * scale};
        ui.FillRect(rect, placeholder.color);
        ui.DrawLabel(RichText::Parse(placeholder.label, kLabelSize), rect, Color{1, 1, 1, 1}, scale.y);
    }
    batch.Flush();
}

} // namespace pv::app
