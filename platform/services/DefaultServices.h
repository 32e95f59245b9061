#pragma once
#include <string>

namespace pv {

class Engine;
struct ServiceSettings;

/// The platform's user data folder: $XDG_DATA_HOME/pvgame, else ~/.local/share/pvgame.
std::string DefaultUserDataFolder();

/// Adds the engine services of a run, input first so that it is sampled before any other service
/// runs: Input, Application, FileSystem, the key-value store (PrefsStore, SQLite file "prefs.sqlite"
/// in the user folder), HttpClient, UrlOpener, DeviceBridge, EmailComposer; with
/// `settings.recordingDoubles` the store and HttpClient are the recording doubles instead. Throws
/// DeviceProfileError for a device profile that cannot be read, and std::invalid_argument for an
/// unknown platform name.
void InstallDefaultServices(Engine& engine, const ServiceSettings& settings);

} // namespace pv
