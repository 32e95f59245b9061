#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/HeadlessRunner.h"

using namespace pv::app;

namespace {
// The first fenced block of a Markdown page.
std::string FirstExampleOf(const std::string& page) {
    std::ifstream in(page);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string markdown = text.str();
    const std::size_t open = markdown.find("```\n");
    const std::size_t close = open == std::string::npos ? open : markdown.find("\n```", open + 4);
    if (close == std::string::npos) return {};
    return markdown.substr(open + 4, close - open - 4);
}
} // namespace

// The page's first example is what a reader copies first: it runs on the game's own scenes, so a
// renamed field or a changed scene shows here instead of in the reader's terminal.
TEST(ScenarioDoc, TheFirstExampleRunsOnTheGamesScenes) {
    const std::string example = FirstExampleOf(PVGAME_SOURCE_DIR "/docs/scenario.md");
    ASSERT_NE(example.find("until-scene"), std::string::npos) << "no example found:\n" << example;
    RunSettings settings;
    settings.dataDir = PVGAME_SOURCE_DIR;
    settings.userDir = (std::filesystem::path(::testing::TempDir()) / "pvgame-scenario-doc").string();
    std::filesystem::remove_all(settings.userDir);
    std::ostringstream err;
    HeadlessRunner runner(settings, err);
    EXPECT_EQ(runner.RunText(example, "docs/scenario.md"), kExitPassed) << err.str();
    EXPECT_EQ(err.str(), "");
}
