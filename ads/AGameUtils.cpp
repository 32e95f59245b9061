/*
 * Keeps the ad layer's settings in static strings shared by the whole process and hands them to
 * the store-link and mail services. LoadBuildSettings fills three of them, the package identifier
 * from the platform and the other two from a JSON asset, so it has to run before rateUsLink or
 * SendFeedbackMail can pass a real identifier on. The remaining strings are public and are used
 * with whatever they hold at the time of the call.
 */
#include "ads/AGameUtils.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/services/EmailComposer.h"
#include "platform/services/StoreLinks.h"

std::string AGameUtils::PRODUCT_NAME;
std::string AGameUtils::PACKAGE_NAME;
std::string AGameUtils::EMAIL_VERSION = "1.0";
std::string AGameUtils::Cipher_Passwords;
std::string AGameUtils::EMAIL_ID;
std::string AGameUtils::MORE_APPS_DN;
std::string AGameUtils::ConnectivityProbeUrl;

namespace {

// A missing key and a value of another type both give "", so a number under a key cannot make get
// throw.
std::string TextOr(const nlohmann::json& document, const char* key) {
    const auto it = document.find(key);
    return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

void AGameUtils::LoadBuildSettings(pv::Engine& engine) {
    // Taken before the early returns below, so the identifier is set even when there is no file
    // system or settings file.
    if (const auto* app = engine.Service<pv::Application>()) PACKAGE_NAME = app->Identifier();
    const pv::FileSystem* files = engine.Service<pv::FileSystem>();
    if (!files) return;
    const std::string path = files->StreamingAssetsPath() + kBuildSettingsFile;
    // Data without the ad layer's assets (test scenes) has no such file, and needs none.
    if (!files->Exists(path)) return;
    std::string error;
    const std::optional<std::string> text = files->TryRead(path, &error);
    if (!text) {
        engine.GetLog().Warning("Build settings: " + error + "; the ad layer has no pass phrase and no probe address");
        return;
    }
    // Only the parser's position goes to the log: its message could quote the file's text.
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    // With exceptions switched off, parse returns a discarded value for malformed text. That is
    // not an object either, so this one test catches syntax errors as well as, say, a top-level
    // array.
    if (!document.is_object()) {
        engine.GetLog().Warning("Build settings: '" + path +
                                "' is not a JSON object; the ad layer has no pass phrase and no probe address");
        return;
    }
    Cipher_Passwords = TextOr(document, "cipherPassPhrase");
    ConnectivityProbeUrl = TextOr(document, "connectivityProbeUrl");
    if (Cipher_Passwords.empty())
        engine.GetLog().Warning("Build settings: '" + path + "' gives no \"cipherPassPhrase\"");
}

void AGameUtils::rateUsLink(pv::Engine& engine) { pv::StoreLinks::OpenDetails(engine, PACKAGE_NAME); }

void AGameUtils::moreAppsLink(pv::Engine& engine) { pv::StoreLinks::OpenPublisherSearch(engine, MORE_APPS_DN); }

void AGameUtils::SendFeedbackMail(pv::Engine& engine) {
    if (auto* composer = engine.Service<pv::EmailComposer>())
        composer->SendEmail(PRODUCT_NAME, PACKAGE_NAME, EMAIL_VERSION, EMAIL_ID);
}

void AGameUtils::Reset() {
    PRODUCT_NAME.clear();
    PACKAGE_NAME.clear();
    // Has to stay equal to the initial value in the definition above.
    EMAIL_VERSION = "1.0";
    Cipher_Passwords.clear();
    EMAIL_ID.clear();
    MORE_APPS_DN.clear();
    ConnectivityProbeUrl.clear();
}
