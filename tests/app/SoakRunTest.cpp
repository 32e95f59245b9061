/*
 * Checks what lets many scripts run in one process and still be judged one by one. DocumentedLines
 * decides which error lines count as healthy, ProcessStatics captures the scripts' static state
 * and puts it back, and SoakRun plays a list of scripts for a number of rounds. The last test
 * needs the statics to be as new in each round, since its script depends on a static that the
 * first run changes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <pugixml.hpp>

#include "ads/QuillanAds.h"
#include "app/DocumentedLines.h"
#include "app/ProcessStatics.h"
#include "app/SoakRun.h"
#include "core/state/GlobalScripts.h"
#include "frontend/MainMenu.h"
#include "tests/support/TempFolder.h"

namespace pv::app {
namespace {

TEST(DocumentedLines, PassesTheGamesHealthyErrorLinesAndNothingElse) {
    struct Case {
        const char* line;
        bool documented;
    };
    // Near misses show that the whole line must match: "17" passes and "17 " does not, "Level
    // Complete" passes and "Level Complete!" does not. After the load counter's name only a number
    // is accepted, so 2 passes and "two" does not.
    const Case cases[] = {
        {"Push service is ready to use.", true},
        {"Received a push registration token.", true},
        {"0", true},
        {"17", true},
        {"", false},
        {"17 ", false},
        {"Level Complete", true},
        {"Level Complete!", false},
        {"QuillanAds.isadIDS_loadcounter   2", true},
        {"QuillanAds.isadIDS_loadcounter   two", false},
        {"getstringname     https://example.org/a.b.c", true},
        {"Received a new message from: sender", true},
        {"LoadAdIcon Not Loaded", false},
        {"Ads Not Initialized", false},
        {"Add Scene Index in PrivacyPolicyAd", false},
        {"OnMessageReceived Failed", false},
        {"Push service cannot be used: no push service is installed.", false},
        {"XML parse error: unexpected end", false},
        {"Push service is ready to use", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DocumentedLines::Contains(c.line), c.documented) << '"' << c.line << '"';
}

TEST(ProcessStatics, PutsBackWhatAScriptChangedIncludingTheParsedDocument) {
    // The capture has to come before the changes below, or Restore would bring back the changed
    // values.
    const ProcessStatics fresh = ProcessStatics::Capture();
    const int level = GlobalScripts::CurrLevelIndex;
    const bool ads = MainMenu::ads;
    const int counter = QuillanAds::isadIDS_loadcounter;
    const std::vector<std::string> list = QuillanAds::arlist;
    // Each new value is built from the old one (level + 7, !ads, counter + 3), so it differs
    // whatever the process held before, and a Restore that did nothing would fail.
    GlobalScripts::CurrLevelIndex = level + 7;
    MainMenu::ads = !ads;
    QuillanAds::isadIDS_loadcounter = counter + 3;
    QuillanAds::arlist.push_back("com.example.other");
    QuillanAds::xmlObj = std::make_unique<pugi::xml_document>();

    fresh.Restore();
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, level);
    EXPECT_EQ(MainMenu::ads, ads);
    EXPECT_EQ(QuillanAds::isadIDS_loadcounter, counter);
    EXPECT_EQ(QuillanAds::arlist, list);
    // Unlike the values above, this is compared with null and not with a saved copy: the test
    // counts on no document being parsed when the capture was made.
    EXPECT_EQ(QuillanAds::xmlObj, nullptr);
}

// The menu's back key behaves differently on its first press in a process (MainMenu.ads): played
// twice in one soak, the script passes only if the second run starts as a new process would.
TEST(SoakRun, EveryRoundStartsAsANewProcess) {
    test::TempFolder folder;
    RunSettings settings;
    settings.dataDir = PVGAME_SOURCE_DIR;
    settings.userDir = folder.Path().string();
    std::ostringstream out, err;
    SoakRun soak(settings, {std::string(PVGAME_TEST_DIR) + "/game/main_menu_back_key_and_exit.scn"}, 2);
    EXPECT_EQ(soak.Run(out, err), 0) << out.str() << err.str();
    // The summary line shows that the second round was really played; a result of 0 alone would
    // not tell one round from two.
    EXPECT_NE(out.str().find("round 2/2: 1 scripts, 0 failed"), std::string::npos) << out.str();
}

} // namespace
} // namespace pv::app
