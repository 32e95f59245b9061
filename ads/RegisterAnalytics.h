#pragma once

namespace pv {
class ClassDB;
}

/// Registers the analytics behaviours and statics of the ad layer (CustomAnalytics, PushServiceInitial).
void RegisterAdsAnalyticsClasses(pv::ClassDB& db);
