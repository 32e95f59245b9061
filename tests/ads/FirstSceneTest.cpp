/*
 * Runs the whole program inside the test process, once for each pairing of two scripts and two
 * platforms, and expects exit status 0. A failing run prints everything it wrote to both streams.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ads/AGameUtils.h"
#include "ads/AdIDs.h"
#include "ads/HalvardAds.h"
#include "ads/Privacy_PolicyUIText.h"
#include "ads/QuillanAds.h"
#include "ads/Quillanlocal.h"
#include "app/Program.h"
#include "tests/support/TempFolder.h"

namespace {

/// The game's own first scene and assets, played headless from a script as a fresh process would.
struct FirstSceneRun {
    int status;
    std::string output;
};

FirstSceneRun Play(const std::string& script, const std::string& platform) {
    // The four runs share one process, so static state left by one would reach the next unless it
    // is cleared first.
    QuillanAds::Reset();
    Quillanlocal::Reset();
    AdIDs::Reset();
    AGameUtils::Reset();
    HalvardAds::_instance = {};
    Privacy_PolicyUIText::Reset();
    // A new user folder for each call keeps later_run.scn from seeing anything that first_run.scn
    // saved.
    pv::test::TempFolder user("first-scene");
    const std::string path = std::string(PVGAME_TEST_DIR) + "/ads/scenarios/" + script;
    const std::string data = std::string(PVGAME_TEST_DIR) + "/..";
    const std::string userDir = user.Path().string();
    // The arguments point into path, data, userDir and platform, so those strings must stay alive
    // and unchanged until Main returns.
    std::vector<const char*> args = {"pvgame",     "--headless", "--script",      path.c_str(), "--data",
                                     data.c_str(), "--user-dir", userDir.c_str(), "--platform", platform.c_str()};
    std::ostringstream out, err;
    const int status = pv::app::Program::Main(static_cast<int>(args.size()), args.data(), out, err);
    return {status, out.str() + err.str()};
}

TEST(FirstScene, ConsentThenSplashThenMainMenuOnEveryPlatform) {
    for (const char* script : {"first_run.scn", "later_run.scn"}) {
        for (const char* platform : {"android", "desktop"}) {
            SCOPED_TRACE(std::string(script) + " on " + platform);
            const FirstSceneRun run = Play(script, platform);
            EXPECT_EQ(run.status, 0) << run.output;
        }
    }
}

} // namespace
