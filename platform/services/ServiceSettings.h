#pragma once
#include <optional>
#include <string>

#include "platform/engine/net/HttpSettings.h"
#include "platform/services/DeviceProfile.h"

namespace pv {

/// What a run decides about the engine services (filled from the command line and the build settings).
struct ServiceSettings {
    std::string userDir;                      ///< prefs and caches; empty: the platform's user data folder
    std::string dataDir;                      ///< scenes and assets; streaming assets are dataDir + "/assets"
    std::optional<std::string> platform;      ///< "android" or "desktop"; absent: the device profile's (android)
    std::optional<std::string> deviceProfile; ///< a device profile file; absent: the default device
    std::optional<DeviceProfile> device;      ///< the device itself, in place of a file (test worlds)
    bool openUrls = false;                    ///< hand URL requests to the desktop (safe schemes only)
    bool offline = false;                     ///< every HTTP request fails, whatever the profile says
    HttpSettings http;                        ///< time limits, body cap, headless settling
    /// Test worlds: the store in memory (RecordingPrefsStore) and HTTP answered from a table
    /// (RecordingHttpClient) in place of the SQLite file and libcurl, so nothing outlives the world
    /// and nothing reaches the network.
    bool recordingDoubles = false;
    /// With the recording doubles, HTTP through libcurl still (tests against a local server).
    bool networkHttp = false;
};

} // namespace pv
