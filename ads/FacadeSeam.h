#pragma once
#include <functional>

namespace pv {
class Engine;
} // namespace pv

/// How the consent screen and the icon reach the ad facade, which lives in another part of the ad
/// layer. The facade fills these when it is created and empties them when it goes; tests fill
/// them with doubles. Empty means no facade exists.
class FacadeSeam {
public:
    /// Whether a facade exists now.
    static std::function<bool(pv::Engine&)> Exists;
    /// The facade's smart banner of a placement.
    static std::function<void(pv::Engine&, int)> ShowSmartBanner;
    /// The mediation service's hide-ads flag.
    static std::function<bool(pv::Engine&)> IsHideAds;

    static bool FacadeExists(pv::Engine& engine) { return Exists && Exists(engine); }
    /// Throws when there is no facade, as a call on a missing one does.
    static void RequestSmartBanner(pv::Engine& engine, int placement);
    static void Reset();
};
