#pragma once
#include <string>

namespace pv {
class Engine;
} // namespace pv

/// The ad layer's app settings, and the store and feedback links of its buttons.
class AGameUtils {
public:
    static std::string PRODUCT_NAME;
    /// The application identifier the platform gives ("" if none); set by LoadBuildSettings.
    static std::string PACKAGE_NAME;
    static std::string EMAIL_VERSION;
    /// Key material of the string cipher. A build setting, never a literal in code, and never logged.
    static std::string Cipher_Passwords;
    static std::string EMAIL_ID;
    /// Publisher name for the more-apps search; each configuration document's "DN" replaces it.
    static std::string MORE_APPS_DN;
    /// Address of the connectivity probe; a build setting. Empty: the probe reports no connection.
    static std::string ConnectivityProbeUrl;

    /// The build-settings file shipped with the assets (streaming assets + "/build-settings.json"):
    /// "cipherPassPhrase" and "connectivityProbeUrl". A missing or broken file logs one warning
    /// and leaves both empty, so nothing deciphers and no probe is sent. Values are never logged.
    static void LoadBuildSettings(pv::Engine& engine);

    /// "market://details?id=" + PACKAGE_NAME.
    static void rateUsLink(pv::Engine& engine);
    /// "market://search?q=pub:" + MORE_APPS_DN (percent-encoded, as it comes from a server).
    static void moreAppsLink(pv::Engine& engine);
    /// The external composer, with product, package, version and recipient in that order.
    static void SendFeedbackMail(pv::Engine& engine);

    /// Back to the values of a fresh process (tests run many games in one process).
    static void Reset();

    static constexpr const char* kBuildSettingsFile = "/build-settings.json";
};
