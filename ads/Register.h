#pragma once

namespace pv {
class ClassDB;
}

/// Registers the behaviours and statics of the ad layer: CustomAnalytics, PushServiceInitial (again:
/// no-op).
void RegisterAdsClasses(pv::ClassDB& db);
