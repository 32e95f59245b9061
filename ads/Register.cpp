#include "ads/Register.h"

#include "ads/CustomAnalytics.h"
#include "ads/PushServiceInitial.h"
#include "platform/engine/reflection/ClassDB.h"

void RegisterAdsClasses(pv::ClassDB& db) {
    db.RegisterRecord<CustomAnalytics>("CustomAnalytics");
    db.Register<PushServiceInitial>("PushServiceInitial");
}
