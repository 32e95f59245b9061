/*
 * Covers the services that stand between the game and the device: the profile that describes a
 * device, the bridge that answers from it, the mail composer and the installer that puts the
 * services into an Engine. A profile is parsed from JSON and passed on by InstallDefaultServices,
 * which sets the platform and the network state from it unless the settings name a platform
 * themselves. The first tests use each part alone, the last two install everything into an engine
 * with its folders inside a TempFolder. Bad input has to surface as a particular exception type,
 * since callers tell the cases apart by it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/files/FileSystem.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/net/UrlOpener.h"
#include "platform/engine/store/PrefsStore.h"
#include "platform/services/DefaultServices.h"
#include "platform/services/DeviceBridge.h"
#include "platform/services/EmailComposer.h"
#include "platform/services/ServiceSettings.h"
#include "tests/support/TempFolder.h"

using namespace pv;
using pv::test::TempFolder;

namespace {

TEST(DeviceProfile, ReadsEveryFieldAndRefusesBrokenFiles) {
    // The second argument is only the name that error messages begin with; no file is read here.
    const DeviceProfile profile =
        DeviceProfile::Parse(R"({"platform": "desktop", "applicationIdentifier": "com.kx.game",
        "installedPackages": ["com.a", "com.b"], "reachability": "carrier-data"})",
                             "device.json");
    EXPECT_EQ(profile.platform, "desktop");
    EXPECT_EQ(profile.applicationIdentifier, "com.kx.game");
    EXPECT_EQ(profile.installedPackages, (std::vector<std::string>{"com.a", "com.b"}));
    EXPECT_EQ(profile.reachability, NetworkReachability::CarrierData);
    // The field is absent from the text, so this is its default.
    EXPECT_FALSE(profile.offline);

    const DeviceProfile offline = DeviceProfile::Parse(R"({"offline": true})", "device.json");
    // A missing platform falls back to android, while offline alone is enough to make the network
    // unreachable.
    EXPECT_EQ(offline.platform, "android");
    EXPECT_EQ(offline.reachability, NetworkReachability::NotReachable);

    // The message is a fragment that the error text must contain, not the whole of it.
    struct Broken {
        const char* json;
        const char* message;
    };
    // From broken syntax over a wrong top level to single fields. A misspelled field name is an
    // error too, so a typing mistake cannot quietly leave a default in force.
    const Broken broken[] = {
        {"{", "device.json: not valid JSON"},
        {"[]", "expected a JSON object"},
        {R"({"platfrom": "android"})", "unknown field 'platfrom'"},
        {R"({"platform": "ios"})", "field 'platform'"},
        {R"({"reachability": "wifi"})", "field 'reachability'"},
        {R"({"installedPackages": "com.a"})", "field 'installedPackages': expected a list of texts"},
        {R"({"offline": "yes"})", "field 'offline'"},
    };
    for (const Broken& b : broken) {
        try {
            DeviceProfile::Parse(b.json, "device.json");
            // Records the failure and goes on, so one accepted text does not hide the results of
            // the others.
            ADD_FAILURE() << b.json << " was accepted";
        } catch (const DeviceProfileError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
    // A file that cannot be read gives the same exception type as one that cannot be parsed.
    EXPECT_THROW(DeviceProfile::Load("/nonexistent/device.json"), DeviceProfileError);
}

// A profile cut at any length is refused with the profile error, which the command line reports
// as one line (exit 2); it never escapes as another exception.
TEST(DeviceProfile, ACutProfileIsAProfileErrorAtEveryLength) {
    const std::string whole = R"({"platform": "desktop", "applicationIdentifier": "com.kx.game",
        "installedPackages": ["com.a", "com.b"], "reachability": "carrier-data", "offline": false})";
    // If the whole text were refused, each cut would be refused as well and the loop would prove
    // nothing.
    ASSERT_NO_THROW(DeviceProfile::Parse(whole, "device.json"));
    // Runs from the empty text to the one that lacks just its closing brace.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        try {
            DeviceProfile::Parse(whole.substr(0, cut), "device.json");
            ADD_FAILURE() << "accepted: " << whole.substr(0, cut);
        } catch (const DeviceProfileError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.starts_with("device.json: ")) << message;
            // The profile itself contains a line break, which must not reach the message even when
            // the cut falls after it.
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

// Being absent is reported by an exception and not by an empty result, so a caller that probes for
// a package has to catch PackageNotFoundError. Install() and SetReachability() change the bridge's
// answers afterwards, without a new profile.
TEST(DeviceBridge, PackageInfoLookupThrowsForAPackageThatIsNotInstalled) {
    DeviceProfile profile;
    profile.installedPackages = {"com.installed.game"};
    DeviceBridge bridge(profile);
    EXPECT_EQ(bridge.GetPackageInfo("com.installed.game").packageName, "com.installed.game");
    EXPECT_THROW(bridge.GetPackageInfo("com.other.game"), PackageNotFoundError);
    bridge.Install("com.other.game");
    EXPECT_NO_THROW(bridge.GetPackageInfo("com.other.game"));
    // Nothing set the reachability, so a default profile counts as online.
    EXPECT_TRUE(bridge.IsReachable());
    bridge.SetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(bridge.IsReachable());
}

TEST(EmailComposer, RecordsTheFourStringsInOrder) {
    EmailComposer composer;
    composer.SendEmail("Police Chase", "com.kx.game", "1", "feedback@example.invalid");
    ASSERT_EQ(composer.Sent().size(), 1u);
    // All four values are texts, so the compiler would not notice two of them swapped; comparing
    // the whole record does.
    EXPECT_EQ(composer.Sent()[0], (FeedbackMail{"Police Chase", "com.kx.game", "1", "feedback@example.invalid"}));
}

class DefaultServicesTest : public ::testing::Test {
protected:
    // Leaves the platform and the device profile unset, so a test that adds neither sees the
    // defaults.
    ServiceSettings Settings() const {
        ServiceSettings settings;
        settings.userDir = (dir / "user").string();
        settings.dataDir = (dir / "data").string();
        return settings;
    }
    // GoogleTest builds a new fixture for each test, so each one gets its own TempFolder object,
    // which outlives the engines created in the test body.
    TempFolder dir{"install"};
};

TEST_F(DefaultServicesTest, InstallsEveryServiceUnderItsInterface) {
    Engine engine;
    InstallDefaultServices(engine, Settings());
    EXPECT_NE(engine.Service<Input>(), nullptr);
    EXPECT_NE(engine.Service<FileSystem>(), nullptr);
    EXPECT_NE(engine.Service<HttpClient>(), nullptr);
    EXPECT_NE(engine.Service<UrlOpener>(), nullptr);
    EXPECT_NE(engine.Service<DeviceBridge>(), nullptr);
    EXPECT_NE(engine.Service<EmailComposer>(), nullptr);
    // Asserted, not just expected, because the next line dereferences the result.
    ASSERT_NE(engine.Service<Application>(), nullptr);
    EXPECT_EQ(engine.Service<Application>()->Platform(), RuntimePlatform::Android);
    EXPECT_EQ(engine.Service<FileSystem>()->StreamingAssetsPath(), (dir / "data/assets").string());
    ASSERT_NE(engine.Service<PrefsStore>(), nullptr);
    // One value and one frame must be enough to bring the prefs file into being, while the engine
    // is still running.
    engine.Service<PrefsStore>()->SetInt("Locks", 3);
    engine.RunFrame();
    EXPECT_TRUE(std::filesystem::exists(dir / "user/prefs.sqlite"));
}

TEST_F(DefaultServicesTest, PlatformAndNetworkComeFromTheProfileUnlessTheCommandLineSays) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the installer reads it.
    std::ofstream(dir / "device.json") << R"({"platform": "desktop", "offline": true, "installedPackages": ["com.a"]})";
    ServiceSettings settings = Settings();
    settings.deviceProfile = (dir / "device.json").string();
    {
        // The inner scope destroys this engine before the next one is installed over the same user
        // folder.
        Engine engine;
        InstallDefaultServices(engine, settings);
        EXPECT_EQ(engine.Service<Application>()->Platform(), RuntimePlatform::Desktop);
        EXPECT_TRUE(engine.Service<DeviceBridge>()->IsInstalled("com.a"));
        EXPECT_FALSE(engine.Service<DeviceBridge>()->IsReachable());
        auto request = engine.Service<HttpClient>()->Get("http://127.0.0.1:9/config.xml");
        engine.RunFrame();
        // The text must name the offline state: a plain connection failure would also give an
        // error, but would not show that the profile was obeyed.
        EXPECT_NE(request->Error().find("offline"), std::string::npos) << request->Error();
    }
    // The profile still says desktop, so Android below can only come from this setting.
    settings.platform = "android";
    Engine engine;
    InstallDefaultServices(engine, settings);
    EXPECT_EQ(engine.Service<Application>()->Platform(), RuntimePlatform::Android);
    // An unknown platform here is refused with invalid_argument; it does not fall back to the
    // valid one in the profile.
    settings.platform = "ios";
    Engine other;
    EXPECT_THROW(InstallDefaultServices(other, settings), std::invalid_argument);
}

} // namespace
