#pragma once
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/UiRect.h"

namespace pv {
class Engine;
class GameObject;
struct ShownAd;
} // namespace pv

namespace pv::app {

class QuadBatch;
class UiRenderer;

/// The desktop stand-ins for what the ad-mediation service shows (its `Showing()`): a rectangle
/// of the format's colour with the format's name and placement. Banners lie along the bottom
/// edge, interstitials and rewarded videos cover the screen, native ads fill their panel and icon
/// ads their object, where the facade asked for them.
class AdPlaceholders {
public:
    struct Placeholder {
        UiRect rect; ///< on the reference screen, bottom-left origin
        Color color;
        std::string label;
    };

    static constexpr UiRect kBanner{{320, 0}, {960, 100}};
    static constexpr UiRect kFullScreen{{0, 0}, {1280, 720}};
    static constexpr Color kBannerColor{0.95f, 0.55f, 0.1f, 1};
    static constexpr Color kInterstitialColor{0.15f, 0.3f, 0.8f, 0.95f};
    static constexpr Color kNativeColor{0.2f, 0.7f, 0.3f, 1};
    static constexpr Color kIconColor{0.75f, 0.2f, 0.7f, 1};
    static constexpr Color kRewardedColor{0.8f, 0.15f, 0.15f, 0.95f};

    /// The placeholders of the ads on screen, in the order they are drawn: full-screen ones last.
    static std::vector<Placeholder> Of(const Engine& engine);
    static void Draw(const Engine& engine, QuadBatch& batch, UiRenderer& ui, Vec2 window);

private:
    static bool Place(const ShownAd& ad, Placeholder& placeholder);
    static bool HostRect(const GameObject* host, UiRect& rect);
};

} // namespace pv::app
