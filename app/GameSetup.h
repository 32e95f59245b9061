#pragma once

namespace pv {
class Engine;
}

namespace pv::app {

struct RunSettings;

/// The one place where the game's folders and the platform pieces are wired into an engine, for
/// the player, the headless runner and `scene check` alike.
class GameSetup {
public:
    /// Registers every class, record, enumeration and asset type scenes may name.
    static void RegisterClasses(Engine& engine);
    /// Adds the services of a run (the store, analytics, push, UI, tweens ...), in frame order.
    static void InstallServices(Engine& engine, const RunSettings& settings);

private:
    static void InstallKitHooks(Engine& engine);
};

} // namespace pv::app
