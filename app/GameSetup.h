#pragma once

namespace pv {
class Engine;
struct ServiceSettings;
} // namespace pv

namespace pv::app {

struct RunSettings;

/// The one place where the game's folders and the platform pieces are wired into an engine, for
/// the player, the headless runner and `scene check` alike.
class GameSetup {
public:
    /// Registers every class, record, enumeration and asset type scenes may name.
    static void RegisterClasses(Engine& engine);
    /// Adds the services of a run (input, the store, files, HTTP, URLs, the device, physics, media,
    /// push and analytics, tweens, UI), in frame order. Throws for a device profile that cannot be
    /// read.
    static void InstallServices(Engine& engine, const RunSettings& settings);

private:
    static ServiceSettings ServiceSettingsOf(const RunSettings& settings);
    static void InstallKitHooks(Engine& engine);
    static void InstallPlayHooks(Engine& engine);
};

} // namespace pv::app
