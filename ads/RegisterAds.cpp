/*
 * Enters the configuration client, the icon behaviours and the consent and privacy screens into
 * the class database, in one pass and under literal names.
 */
#include "ads/RegisterAds.h"

#include "ads/AdsConsentFirstController.h"
#include "ads/GameId.h"
#include "ads/HalvardNetworkHandlerDelegate.h"
#include "ads/LoadAdIcon.h"
#include "ads/MiniADdIcon_script.h"
#include "ads/PrivacyTextGetter.h"
#include "ads/Privacy_PolicyUIText.h"
#include "ads/Quillanlocal.h"
#include "ads/SurviveSceneLoads.h"
#include "ads/SwapIcon.h"
#include "platform/engine/reflection/ClassDB.h"

void RegisterAdsClasses(pv::ClassDB& db) {
    // The name and number pairs are written out by hand, so a new or renumbered XML enumerator has
    // to be repeated here to be known by name.
    db.RegisterEnum<XML>("XML", {{"Local", 0}, {"Global", 1}, {"AGlobal", 2}});
    db.Register<GameId>("GameId");
    db.Register<HalvardNetworkHandlerDelegate>("HalvardNetworkHandlerDelegate");
    // Follows its base class, which is named as the second template argument.
    db.Register<Quillanlocal, HalvardNetworkHandlerDelegate>("Quillanlocal");
    db.Register<LoadAdIcon>("LoadAdIcon");
    db.Register<AdsConsentFirstController>("AdsConsentFirstController");
    db.Register<Privacy_PolicyUIText>("Privacy_PolicyUIText");
    db.Register<PrivacyTextGetter>("PrivacyTextGetter");
    db.Register<SurviveSceneLoads>("SurviveSceneLoads");
    db.Register<MiniADdIcon_script>("MiniADdIcon_script");
    db.Register<SwapIcon>("SwapIcon");
}
