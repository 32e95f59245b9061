/*
 * Runs the consent screen of the first scene and leads on to the main menu. OnStart reads the
 * stored "ConsentAd" value: at 0 it loads the splash and both consent pictures and waits for the
 * buttons, otherwise it goes straight to ToMainMenu. The tick and untick buttons only swap the two
 * panels, while On_consentokbutton stores the consent and starts ToMainMenu. The pictures arrive
 * asynchronously, so a button can be pressed before they are loaded.
 */
#include "ads/AdsConsentFirstController.h"

#include "ads/AdAssets.h"
#include "ads/HalvardAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/store/PrefsStore.h"

namespace {

// A panel that is not assigned or no longer exists is skipped.
void Show(const pv::Ref<pv::GameObject>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

} // namespace

void AdsConsentFirstController::Bind(pv::ClassBuilder<AdsConsentFirstController>& c) {
    c.Field("consentad_untickpanel", &AdsConsentFirstController::consentad_untickpanel)
        .Field("consenttad_tickpanel", &AdsConsentFirstController::consenttad_tickpanel)
        .Field("UserSplash", &AdsConsentFirstController::UserSplash)
        .Field("imagePath1", &AdsConsentFirstController::imagePath1)
        .Field("imagePath2", &AdsConsentFirstController::imagePath2)
        .Method("On_tickbutton", &AdsConsentFirstController::On_tickbutton)
        .Method("On_Untickbutton", &AdsConsentFirstController::On_Untickbutton)
        .Method("On_consentokbutton", &AdsConsentFirstController::On_consentokbutton)
        .Method("On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton)
        .Method("On_withdraw", &AdsConsentFirstController::On_withdraw);
}

int AdsConsentFirstController::Consent() const {
    // A value that was never stored reads as 0, the same as a withdrawn consent.
    return pv::Required(GetEngine().Service<pv::PrefsStore>(), "the key-value store").GetInt("ConsentAd", 0);
}

void AdsConsentFirstController::SetConsent(int value) {
    pv::Required(GetEngine().Service<pv::PrefsStore>(), "the key-value store").SetInt("ConsentAd", value);
}

void AdsConsentFirstController::OnStart() {
    pv::Engine& engine = GetEngine();
    if (Consent() == 0) {
        // Each load takes its location when it starts, so imagePath2 can be reused at once.
        imagePath2 = AdAssets::Location(engine, "UserSplash.jpg");
        StartRoutine(AdAssets::LoadPicture(engine, imagePath2, UserSplash));
        // The load runs on this controller and not on the panel, so hiding the panel does not stop
        // it; the picture is ready when the splash is shown later.
        Show(UserSplash, false);
        imagePath1 = AdAssets::Location(engine, "ConsentS1.jpg");
        pv::Ref<AdsConsentFirstController> self(this);
        StartRoutine(AdAssets::LoadPicture(engine, imagePath1, consentad_untickpanel, [self] {
            // Consent is read again because the player may have confirmed while the picture was
            // loading; without the test the panel would reappear over the splash.
            if (self && self->Consent() == 0) Show(self->consentad_untickpanel, true);
        }));
        imagePath2 = AdAssets::Location(engine, "ConsentS2.jpg");
        // No callback here: this panel is shown by On_tickbutton, not by the end of its load.
        StartRoutine(AdAssets::LoadPicture(engine, imagePath2, consenttad_tickpanel));
        return;
    }
    Show(consentad_untickpanel, false);
    imagePath2 = AdAssets::Location(engine, "UserSplash.jpg");
    StartRoutine(AdAssets::LoadPicture(engine, imagePath2, UserSplash));
    StartRoutine(ToMainMenu());
}

void AdsConsentFirstController::On_tickbutton() {
    Show(consenttad_tickpanel, true);
    Show(consentad_untickpanel, false);
}

void AdsConsentFirstController::On_Untickbutton() {
    Show(consenttad_tickpanel, false);
    Show(consentad_untickpanel, true);
}

void AdsConsentFirstController::On_consentokbutton() {
    Show(UserSplash, true);
    Show(consenttad_tickpanel, false);
    Show(consentad_untickpanel, false);
    // Stored before the wait in ToMainMenu, so a consent picture that finishes loading during
    // those seconds stays hidden.
    SetConsent(1);
    StartRoutine(ToMainMenu());
}

// Stores the consent only; panels and scene stay as they are.
void AdsConsentFirstController::On_consentokMainbutton() { SetConsent(1); }

void AdsConsentFirstController::On_withdraw() { SetConsent(0); }

pv::Routine AdsConsentFirstController::ToMainMenu() {
    Show(UserSplash, true);
    Show(consenttad_tickpanel, false);
    Show(consentad_untickpanel, false);
    if (pv::Ref<HalvardAds> facade = HalvardAds::Instance(GetEngine()))
        facade->ShowSmartBanner(0);
    else
        LogInfo("Pre Splash Screen Fail ShowBigBannerTopLeft");
    // The banner is requested before this wait, so it has these six seconds on the splash before
    // the scene changes.
    co_await pv::WaitSeconds{6};
    GetEngine().Scenes().LoadScene(1);
}
