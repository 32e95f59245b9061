#pragma once

namespace pv {
class ClassDB;
} // namespace pv

/// The configuration client, the cross-promotion icon and the consent and privacy screens.
void RegisterAdsClasses(pv::ClassDB& db);
