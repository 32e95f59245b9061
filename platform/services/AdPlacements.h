#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pv {

/// The ad formats a placement can fill.
enum class AdFormat { Banner, Interstitial, Native, Icon, RewardedVideo };

/// "banner", "interstitial", "native", "icon", "rewarded".
std::string_view AdFormatName(AdFormat format);

/// A placements file that cannot be used; the message names the file and the field.
class AdPlacementsError : public std::runtime_error {
public:
    explicit AdPlacementsError(const std::string& what) : std::runtime_error(what) {}
};

/// What one placement index of the dashboard does.
struct AdPlacement {
    /// Bit per AdFormat.
    unsigned formats = 0;
    /// Unscaled seconds between a request and its report (an ad shown, a video loaded).
    double fillDelay = 0.5;
    /// How many of the placement's first requests find no ad.
    int failures = 0;
    /// Unscaled seconds a rewarded video plays before it completes; an interstitial stays as long.
    double showSeconds = 2;

    bool Fills(AdFormat format) const { return (formats & (1u << static_cast<unsigned>(format))) != 0; }
};

/// The dashboard of the embedded ad-mediation service, read from `assets/ads/placements.json`:
///
///     { "rateUsLink": "market://details?id=...", "moreAppsLink": "market://search?q=pub:...",
///       "hideAds": false,
///       "placements": [ { "index": 0, "fills": ["banner", "interstitial"], "fillDelay": 0.5,
///                         "failures": 0, "showSeconds": 2 } ] }
///
/// Every field is optional except each placement's "index"; unknown fields are refused.
struct AdPlacements {
    std::map<int, AdPlacement> placements;
    std::string rateUsLink = "market://details?id=com.pvgame.player";
    std::string moreAppsLink = "market://search?q=pub:PV%20Games";
    bool hideAds = false;

    /// The placement of an index, or nullptr when the dashboard has none.
    const AdPlacement* Find(int index) const;

    /// Throws AdPlacementsError naming `source` and the field.
    static AdPlacements Parse(std::string_view json, const std::string& source);
    static AdPlacements Load(const std::string& file);
};

} // namespace pv
