#pragma once

namespace pv {
class ClassDB;
}

/// Registers the ad facade, the placement behaviours, the rewarded-video and test panels and
/// BannerPostion.
void RegisterAdsClasses(pv::ClassDB& db);
