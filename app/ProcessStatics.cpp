/*
 * Takes a snapshot of the game's static variables and writes it back on demand, so that several
 * runs in one process can start from the same values. Capture builds a list of closures, one per
 * static, each holding a reference to the variable and a copy of what it held at that moment.
 * Restore runs the list in the order it was built. The snapshot is only as good as its timing:
 * whatever a run has changed before Capture becomes part of the starting state.
 */
#include "app/ProcessStatics.h"

#include <pugixml.hpp>

#include "ads/AGameUtils.h"
#include "ads/AdIDs.h"
#include "ads/BackToMainMenuAd.h"
#include "ads/CustomAnalytics.h"
#include "ads/HalvardAds.h"
#include "ads/PrivacyTextGetter.h"
#include "ads/Privacy_PolicyUIText.h"
#include "ads/QuillanAds.h"
#include "ads/Quillanlocal.h"
#include "ads/RewardedVideo.h"
#include "ads/UtilsSdk.h"
#include "combat/DamageManager.h"
#include "combat/RocketColisionChecker.h"
#include "combat/bulletsManager.h"
#include "core/GameDialogs_KX7.h"
#include "core/GameManager_KX7.h"
#include "core/state/GlobalScripts.h"
#include "frontend/MainMenu.h"
#include "frontend/PV_MainScene.h"
#include "missions/MissionController.h"
#include "missions/ObjectiveHandler.h"

namespace pv::app {

// A static that a run can change has to be listed here by hand; one that is left out carries its
// value from one run into the next without any error.
ProcessStatics ProcessStatics::Capture() {
    ProcessStatics s;
    // Keep binds to the variable itself, so the argument must outlive the snapshot, which statics
    // do, and its type must be copyable because std::function stores the closure.
    s.Keep(GlobalScripts::CurrLevelIndex);
    s.Keep(CustomAnalytics::ConsentValue);

    s.Keep(QuillanAds::dataObj);
    s.Keep(QuillanAds::isDataRead);
    s.Keep(QuillanAds::packageName);
    s.Keep(QuillanAds::UR);
    s.Keep(QuillanAds::AUR);
    s.Keep(QuillanAds::GUR);
    s.Keep(QuillanAds::arrpackages);
    s.Keep(QuillanAds::arlist);
    s.Keep(QuillanAds::Current_ScreenOrientation);
    s.Keep(QuillanAds::isadIDS_loadcounter);
    s.Keep(QuillanAds::HaltEverything);
    // The parsed document cannot be copied; a new process has none.
    s.restorers_.push_back([] { QuillanAds::xmlObj.reset(); });
    s.Keep(Quillanlocal::xmltype);
    s.Keep(Quillanlocal::Quillanlocal_ins);
    s.Keep(Quillanlocal::onetimecall);
    s.Keep(Quillanlocal::onetimetimer);
    s.Keep(HalvardAds::_instance);

    s.Keep(AdIDs::AppName);
    s.Keep(AdIDs::AppBundleID);
    s.Keep(AdIDs::NativePopupCount);
    s.Keep(AdIDs::PackageName);
    s.Keep(AdIDs::isShowCustomAd);
    s.Keep(AdIDs::LocalNativePopupCount);
    s.Keep(AdIDs::NativeTitle);
    s.Keep(AdIDs::NativeBodyText);
    s.Keep(AdIDs::NativeGameName);
    s.Keep(AdIDs::NativeURL);
    s.Keep(AdIDs::LocalNativeGameName);
    s.Keep(AdIDs::LocalNativeURL);
    s.Keep(AGameUtils::PRODUCT_NAME);
    s.Keep(AGameUtils::PACKAGE_NAME);
    s.Keep(AGameUtils::EMAIL_VERSION);
    s.Keep(AGameUtils::Cipher_Passwords);
    s.Keep(AGameUtils::EMAIL_ID);
    s.Keep(AGameUtils::MORE_APPS_DN);
    s.Keep(AGameUtils::ConnectivityProbeUrl);
    s.Keep(UtilsSdk::isDebugOn);
    s.Keep(PrivacyTextGetter::privacy_Content);
    s.Keep(Privacy_PolicyUIText::result);
    s.Keep(Privacy_PolicyUIText::check);
    s.Keep(BackToMainMenuAd::isBack);
    s.Keep(RewardedVideo::isReward);

    // After a run these can still refer to behaviours of an engine that is gone; putting back the
    // captured values drops those references before the next engine starts.
    s.Keep(GameManager_KX7::instance);
    s.Keep(GameDialogs_KX7::instance);
    s.Keep(MissionController::instance);
    s.Keep(ObjectiveHandler::instance);
    s.Keep(DamageManager::plHP);
    s.Keep(RocketColisionChecker::instance);
    s.Keep(bulletsManager::Count1);
    s.Keep(bulletsManager::Count2);
    s.Keep(bulletsManager::Count3);
    s.Keep(PV_MainScene::instance);
    s.Keep(MainMenu::ads);
    return s;
}

// The closures assign from their own copies and do not use them up, so one snapshot serves any
// number of runs. Call it between engines, not while one is running on these values.
void ProcessStatics::Restore() const {
    for (const auto& restore : restorers_) restore();
}

} // namespace pv::app
