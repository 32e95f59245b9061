#pragma once
#include <string>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {
class Text;
}

/// The consent screen for personalised ads: asks once, stores the answer, confirms it, then lets
/// the player go on; every later creation goes straight on to the next scene.
class permissionDialogue : public pv::Behaviour {
public:
    /// Empty: the privacy address of the build settings ("privacyAddress").
    std::string privacyURL;
    std::string sceneName = "init";
    std::string playerprefs = "result_gdpr";
    std::string alreadyAsked = "firstTime";
    pv::Ref<pv::Text> privacyText;
    std::string consentMessageAccepted = "Great. We hope you enjoyyour personalized ad experience.";
    std::string consentMessageDisagreed =
        "Ad Networks won't collect your data through this app for personalized advertising. If you consent yo Ad "
        "Networks personalizing your advertising experience in a different app, we will still collect your data "
        "through that app.";
    pv::Ref<pv::GameObject> closeButton;
    pv::Ref<pv::GameObject> consentButtonsPanel;

    void consent(bool val);
    void openUrl();
    void loadLevel();
    void cancel();

    /// The privacy address of the build settings file under the streaming assets, or empty.
    static std::string PrivacyAddressIn(const std::string& streamingAssets);

    static void Bind(pv::ClassBuilder<permissionDialogue>& c);

protected:
    void OnCreate() override;
};
