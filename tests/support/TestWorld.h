#pragma once
// An engine set up the way the game sets one up (app::GameSetup): every class registered, every
// service installed in frame order, the hooks of the kit and of the missions answered by the game,
// with the recording doubles in place of the store, analytics and HTTP. The rigs of the tests are
// thin uses of it, so a test world cannot drift from the game's.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/net/HttpSettings.h"
#include "platform/services/AdPlacements.h"
#include "platform/services/DeviceProfile.h"
#include "tests/support/TempFolder.h"

namespace pv {
class PhysicsWorld;
class RecordingAnalyticsService;
class RecordingAudioBackend;
class RecordingPrefsStore;
} // namespace pv

namespace pv::test {

/// What a test world changes of the game's setup.
struct TestWorldOptions {
    /// Scenes and assets: a folder whose scenes/build.json becomes the build list; empty: none.
    std::string dataFolder{};
    /// Whether the data folder's scenes/build.json is loaded; off for a data folder of assets only.
    bool buildList = true;
    /// The kit's line of sight is always blocked, so enemies notice the player only when told to
    /// (fixtures whose enemies stand far off, with no walls between them and the player).
    bool blindEnemies = false;
    /// The ad dashboard; empty: the data folder's placements file, as a run reads it.
    std::optional<AdPlacements> adPlacements{};
    /// The device (its platform, identifier, packages, network); empty: the default device.
    std::optional<DeviceProfile> device{};
    /// HTTP through libcurl with these limits, for tests against a local server; empty: the
    /// recording client.
    std::optional<HttpSettings> networkHttp{};
    /// Frame time and seed; the game's headless defaults unless a test needs others.
    EngineOptions engine{};
};

class TestWorld {
    // First, so that the files service's folder exists before the services and outlives them.
    TempFolder userFolder_{"world"};

public:
    explicit TestWorld(TestWorldOptions options = {});
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    void Frames(int n);
    /// Runs frames for that much unscaled time.
    void Seconds(double seconds);

    /// An object of the loaded scenes by name, active or not; throws when there is none.
    GameObject& Object(std::string_view name);
    /// Whether a line containing the text was logged since `from` (a LogMark()).
    bool Logged(std::string_view text, std::size_t from = 0);
    std::size_t LogMark();
    /// Lines written since `from` at that level or above.
    std::vector<std::string> LinesAtLeast(LogLevel level, std::size_t from = 0);
    std::vector<std::string> Errors(std::size_t from = 0);
    /// The analytics events sent, oldest first.
    std::vector<std::string> Events() const;
    /// What the audio backend was asked: "stop", "oneshot <clip>", "play <clip>".
    std::vector<std::string> Heard() const;
    /// The files service's user folder (prefs, caches), removed with the world.
    const TempFolder& UserFolder() const { return userFolder_; }

    Engine engine;
    RecordingPrefsStore& store;
    RecordingAnalyticsService& analytics;
    RecordingAudioBackend& audio;
    PhysicsWorld& physics;

private:
    static RecordingPrefsStore& SetUpAsTheGameDoes(Engine& engine, const TestWorldOptions& options,
                                                   const TempFolder& userFolder);
};

} // namespace pv::test
