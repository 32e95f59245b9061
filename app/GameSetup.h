#pragma once
#include <optional>

#include "platform/engine/net/HttpSettings.h"
#include "platform/services/AdPlacements.h"
#include "platform/services/DeviceProfile.h"

namespace pv {
class Engine;
struct ServiceSettings;
} // namespace pv

namespace pv::app {

struct RunSettings;

/// Which implementations the services that keep state outside the process get.
enum class ServiceDoubles {
    None,      ///< the real ones: the store's SQLite file, analytics on disk, HTTP through libcurl
    Recording, ///< the recording doubles of test worlds: the store in memory, analytics recorded,
               ///< HTTP answered from a table (audio and URL opening record headless runs anyway)
};

/// What a test world gives in place of what a run reads from its data folder.
struct SetupOverrides {
    /// The ad dashboard, in place of the placements file of the streaming assets.
    std::optional<AdPlacements> adPlacements{};
    /// The device, in place of the run's device profile file.
    std::optional<DeviceProfile> device{};
    /// HTTP through libcurl with these limits, in place of the recording double (a local server).
    std::optional<HttpSettings> networkHttp{};
};

/// The one place where the game's folders and the platform pieces are wired into an engine, for
/// the player, the headless runner, `scene check` and the tests' worlds alike.
class GameSetup {
public:
    /// Registers every class, record, enumeration and asset type scenes may name.
    static void RegisterClasses(Engine& engine);
    /// Adds the services of a run (input, the store, files, HTTP, URLs, the device, physics, media,
    /// push and analytics, tweens, UI), in frame order, and the hooks the game answers. Throws for
    /// a device profile that cannot be read.
    static void InstallServices(Engine& engine, const RunSettings& settings,
                                ServiceDoubles doubles = ServiceDoubles::None, SetupOverrides overrides = {});

private:
    static ServiceSettings ServiceSettingsOf(const RunSettings& settings, ServiceDoubles doubles,
                                             const SetupOverrides& overrides);
    static void InstallAds(Engine& engine, std::optional<AdPlacements> placements);
    static void InstallAnalytics(Engine& engine, const RunSettings& settings, ServiceDoubles doubles);
    static void InstallKitHooks(Engine& engine);
    static void InstallPlayHooks(Engine& engine);
};

} // namespace pv::app
