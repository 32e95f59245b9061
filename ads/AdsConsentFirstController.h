#pragma once
#include <string>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// The first scene's consent screen: on the first run (or after a withdrawal) the two consent
/// pictures until the player confirms, then, as on every later run, the splash picture with a
/// banner for six seconds and the main menu (build index 1).
class AdsConsentFirstController : public pv::Behaviour {
public:
    pv::Ref<pv::GameObject> consentad_untickpanel;
    pv::Ref<pv::GameObject> consenttad_tickpanel;
    pv::Ref<pv::GameObject> UserSplash;
    std::string imagePath1;
    std::string imagePath2;

    void On_tickbutton();
    void On_Untickbutton();
    void On_consentokbutton();
    void On_consentokMainbutton();
    void On_withdraw();

    void OnStart() override;

    static void Bind(pv::ClassBuilder<AdsConsentFirstController>& c);

private:
    void SetConsent(int value);
    int Consent() const;
    pv::Routine ToMainMenu();
};
