/*
 * Builds the engine's standard set of services from the settings. InstallDefaultServices first
 * settles the device profile, platform and folders, then adds the services, with the file system
 * ahead of the HTTP client that uses it. InstallStore and InstallHttp choose between a recording
 * double and the real implementation and expose the choice under its interface, so users of
 * PrefsStore or HttpClient need not know which is in place.
 */
#include "platform/services/DefaultServices.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/net/CurlHttpClient.h"
#include "platform/engine/net/RecordingHttpClient.h"
#include "platform/engine/net/UrlOpener.h"
#include "platform/engine/store/RecordingPrefsStore.h"
#include "platform/engine/store/SqlitePrefsStore.h"
#include "platform/services/DeviceBridge.h"
#include "platform/services/EmailComposer.h"
#include "platform/services/ServiceSettings.h"

namespace pv {

namespace {

void InstallStore(Engine& engine, const ServiceSettings& settings, const std::string& userDir) {
    if (settings.recordingDoubles) {
        engine.ExposeService<PrefsStore>(engine.AddService(std::make_unique<RecordingPrefsStore>()));
        return;
    }
    auto& prefs = engine.AddService(
        std::make_unique<SqlitePrefsStore>(engine.GetLog(), std::filesystem::path(userDir) / "prefs.sqlite"));
    engine.ExposeService<PrefsStore>(prefs);
}

void InstallHttp(Engine& engine, const ServiceSettings& settings, const FileSystem& files, bool offline) {
    // networkHttp overrides the doubles for HTTP alone: with both flags on, preferences are still
    // recorded while requests go through the curl client.
    if (settings.recordingDoubles && !settings.networkHttp) {
        auto& recorder = engine.AddService(std::make_unique<RecordingHttpClient>(engine.GetClock(), &files));
        engine.ExposeService<HttpClient>(recorder);
        return;
    }
    HttpSettings http = settings.http;
    // Either source can force offline mode, and neither can switch off what the other asked for.
    http.offline = http.offline || offline;
    auto& client = engine.AddService(std::make_unique<CurlHttpClient>(engine.GetClock(), files, http));
    engine.ExposeService<HttpClient>(client);
}

} // namespace

std::string DefaultUserDataFolder() {
    // A variable that is set but empty counts as unset, so the search moves on from XDG_DATA_HOME
    // to HOME and last to the temporary folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/pvgame";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/pvgame";
    return (std::filesystem::temp_directory_path() / "pvgame").string();
}

void InstallDefaultServices(Engine& engine, const ServiceSettings& settings) {
    // A profile given directly wins over a profile file, and the defaults apply when both are
    // absent.
    DeviceProfile profile = settings.device          ? *settings.device
                            : settings.deviceProfile ? DeviceProfile::Load(*settings.deviceProfile)
                                                     : DeviceProfile{};
    const std::string platformName = settings.platform.value_or(profile.platform);
    const std::optional<RuntimePlatform> platform = ParseRuntimePlatform(platformName);
    // Thrown before the first AddService call, so an unknown name does not leave the engine with
    // half of the services.
    if (!platform) throw std::invalid_argument("unknown platform '" + platformName + "': expected android or desktop");
    const std::string userDir = settings.userDir.empty() ? DefaultUserDataFolder() : settings.userDir;
    const std::string streamingAssets = (std::filesystem::path(settings.dataDir) / "assets").string();

    engine.AddService(std::make_unique<Input>(engine.GetClock()));
    engine.AddService(std::make_unique<Application>(engine, *platform, profile.applicationIdentifier));
    // Must come before InstallHttp, whose clients take a reference or pointer to it.
    auto& files = engine.AddService(std::make_unique<FileSystem>(userDir, streamingAssets));
    InstallStore(engine, settings, userDir);
    InstallHttp(engine, settings, files, settings.offline || profile.offline);
    engine.AddService(std::make_unique<UrlOpener>(engine.GetClock(), engine.GetLog(), settings.openUrls));
    // The profile is moved away here, so whatever reads it has to come earlier.
    engine.AddService(std::make_unique<DeviceBridge>(std::move(profile)));
    engine.AddService(std::make_unique<EmailComposer>());
}

} // namespace pv
