/*
 * Asks for advertising consent once and then leads to the next scene. OnCreate fills in the
 * privacy address if none is set and skips ahead when the store says the question was asked;
 * otherwise the screen waits for consent, openUrl, loadLevel or cancel. The fields playerprefs and
 * alreadyAsked hold the names of store keys, not the values.
 */
#include "frontend/permissionDialogue.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Required.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/engine/net/UrlOpener.h"
#include "platform/engine/store/PrefsStore.h"
#include "platform/ui/Text.h"

void permissionDialogue::Bind(pv::ClassBuilder<permissionDialogue>& c) {
    c.Field("privacyURL", &permissionDialogue::privacyURL)
        .Field("sceneName", &permissionDialogue::sceneName)
        .Field("playerprefs", &permissionDialogue::playerprefs)
        .Field("alreadyAsked", &permissionDialogue::alreadyAsked)
        .Field("privacyText", &permissionDialogue::privacyText)
        .Field("consentMessageAccepted", &permissionDialogue::consentMessageAccepted)
        .Field("consentMessageDisagreed", &permissionDialogue::consentMessageDisagreed)
        .Field("closeButton", &permissionDialogue::closeButton)
        .Field("consentButtonsPanel", &permissionDialogue::consentButtonsPanel)
        .Method("consent", &permissionDialogue::consent)
        .Method("openUrl", &permissionDialogue::openUrl)
        .Method("loadLevel", &permissionDialogue::loadLevel)
        .Method("cancel", &permissionDialogue::cancel);
}

// A missing file, broken JSON or an entry that is not a string all give an empty result, so the
// caller needs to check only for that.
std::string permissionDialogue::PrivacyAddressIn(const std::string& streamingAssets) {
    std::ifstream in(streamingAssets + "/build-settings.json", std::ios::binary);
    if (!in) return {};
    // With exceptions turned off, bad JSON yields a discarded value, which fails the is_object
    // test below.
    const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (!settings.is_object() || !settings.contains("privacyAddress") || !settings["privacyAddress"].is_string())
        return {};
    return settings["privacyAddress"].get<std::string>();
}

void permissionDialogue::OnCreate() {
    pv::Engine& engine = GetEngine();
    // An address set on the object wins over the one in the build settings.
    if (privacyURL.empty())
        if (const pv::FileSystem* files = engine.Service<pv::FileSystem>())
            privacyURL = PrivacyAddressIn(files->StreamingAssetsPath());
    // A key never written reads as 0, so a first run stays on this screen.
    if (pv::Required(engine.Service<pv::PrefsStore>(), "the key-value store").GetInt(alreadyAsked, 0) == 1) loadLevel();
}

// Stores 1 for yes and 0 for no, then swaps the answer buttons for the message and the close
// button. Does not load the next scene itself.
void permissionDialogue::consent(bool val) {
    pv::PrefsStore& store = pv::Required(GetEngine().Service<pv::PrefsStore>(), "the key-value store");
    store.SetInt(playerprefs, val ? 1 : 0);
    privacyText->SetText(val ? consentMessageAccepted : consentMessageDisagreed);
    closeButton->Activate();
    consentButtonsPanel->Deactivate();
    // Set for a refusal as well, so a player who said no is not asked again.
    store.SetInt(alreadyAsked, 1);
    // The answer must survive even a crash right after it: the one forced save of the front end.
    store.Save();
}

void permissionDialogue::openUrl() {
    // The address can still be empty after OnCreate, when the settings file gives none.
    if (privacyURL.empty()) {
        LogWarning("No privacy address is set in the build settings");
        return;
    }
    pv::Required(GetEngine().Service<pv::UrlOpener>(), "the URL opener").Open(privacyURL);
}

void permissionDialogue::loadLevel() { GetEngine().Scenes().LoadScene(sceneName); }

void permissionDialogue::cancel() { GetEngine().Quit(); }
