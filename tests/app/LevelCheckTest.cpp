/*
 * Runs the level checks on the game's own data folder and on a fixture folder that breaks the
 * rules, and compares the reported lines with exact texts. The data rules need no play: DataFaults
 * parses a scene and hands it to CheckData. The play rule goes through LevelCheck::Run, which
 * takes run settings and a scene path. In both cases an empty list means that no fault was found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/LevelCheck.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneLoader.h"

using namespace pv;
using namespace pv::app;

namespace {

const std::string kProject = std::string(PVGAME_TEST_DIR) + "/..";
const std::string kBadFixture = std::string(PVGAME_TEST_DIR) + "/app/fixtures/levelcheck";

// A scene that cannot be parsed comes back as a list holding just the parse error, so the test
// that expects an empty list fails and shows the reason.
std::vector<std::string> DataFaults(const std::string& folder) {
    Engine engine;
    GameSetup::RegisterClasses(engine);
    engine.Scenes().SetDataFolder(folder);
    std::string error;
    const auto scene = SceneLoader::Parse(engine, folder + "/scenes/PV_GamePlay.json", error);
    if (!scene) return {error};
    return LevelCheck::CheckData(*scene);
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(LevelCheck, TheGamesSceneKeepsEveryRule) { EXPECT_EQ(DataFaults(kProject), std::vector<std::string>{}); }

TEST(LevelCheck, NamesTheLevelObjectiveAndEntryOfATunedEntryThatIsNoEnemy) {
    const std::vector<std::string> faults = DataFaults(kBadFixture);
    EXPECT_TRUE(Has(faults, "level 0, objective 0, entry 1: the level's tuning (LevelSetupTable) addresses it, but it "
                            "holds 'CheckPoint 0.0', not an enemy spawned from a template"))
        << ::testing::PrintToString(faults);
    // Entries 0, 2 and 5 are enemies: no line for them.
    for (const std::string& fault : faults)
        EXPECT_EQ(fault.find("level 0, objective 0, entry 5"), std::string::npos) << fault;
    EXPECT_TRUE(Has(faults,
                    "level 0, objective 0: a Secure objective that is not the last must be followed by a Rescue, "
                    "but objective 1 is a Kill"));
    // Levels count from 0: a scene with 1 level has only level 0, so tuning for level 1 points
    // past its end.
    EXPECT_TRUE(Has(faults, "level 1: LevelSetupTable tunes it, but the scene has 1 levels"));
    EXPECT_TRUE(Has(faults, "tag 'camcontrol': 0 objects have it, but the gameplay manager finds the camera point "
                            "switcher by it, so there must be one"));
}

TEST(LevelCheck, PlaysLevel0ToSeeThatItsPlayControlStartsPlay) {
    RunSettings settings;
    // The data folder stays the game's in both runs below, so the second run differs from the
    // first only in its scene file.
    settings.dataDir = kProject;
    EXPECT_EQ(LevelCheck::Run(settings, kProject + "/scenes/PV_GamePlay.json"), std::vector<std::string>{});
    // The game's scene with a play control that only hides itself.
    const std::vector<std::string> faults = LevelCheck::Run(settings, kBadFixture + "/scenes/PlayWithoutStart.json");
    EXPECT_EQ(faults,
              std::vector<std::string>{"level 0: the play control 'Play' does not call the manager's StartGame"});
}

} // namespace
