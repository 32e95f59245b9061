/*
 * Registers the analytics pair with the class database: CustomAnalytics as a record,
 * PushServiceInitial as an ordinary class.
 */
#include "ads/RegisterAnalytics.h"

#include "ads/CustomAnalytics.h"
#include "ads/PushServiceInitial.h"
#include "platform/engine/reflection/ClassDB.h"

void RegisterAdsAnalyticsClasses(pv::ClassDB& db) {
    db.RegisterRecord<CustomAnalytics>("CustomAnalytics");
    db.Register<PushServiceInitial>("PushServiceInitial");
}
