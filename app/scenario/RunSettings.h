#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace pv::app {

/// Everything the command line decides about a run, handed to the runner and, through it, to the
/// services that need it (the store and analytics use the user folder, the device bridge the
/// platform and device profile, the URL service whether it may open URLs).
struct RunSettings {
    std::string dataDir;              ///< scenes and assets
    std::string userDir;              ///< prefs, caches, analytics
    std::optional<std::string> scene; ///< start scene (name or build index); build index 0 when absent
    std::uint64_t seed = 0;
    int fps = 60;                         ///< frames per second of simulated time; the frame time is 1/fps
    std::optional<std::string> platform;  ///< "android" or "desktop"; absent: the device profile's
    std::optional<std::string> device;    ///< a device profile file
    std::optional<std::string> logOut;    ///< the debug log is written here too
    std::optional<std::string> eventsOut; ///< the analytics events of the run are written here at the end
    bool trace = false;                   ///< each command and the frame count go to stderr
    bool openUrls = false;                ///< URL-open requests are handed to the system (safe schemes only)

    double FrameTime() const { return 1.0 / fps; }
};

} // namespace pv::app
