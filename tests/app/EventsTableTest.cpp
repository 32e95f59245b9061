/*
 * Checks the table of stored analytics events by writing a real events file and reading it back.
 * An engine with the embedded analytics service fills the file in a folder of the test's own, and
 * EventsTable::Print then reads that folder without any engine. Good rows go to one stream, the
 * note on damaged lines to the other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/EventsTable.h"
#include "platform/engine/Engine.h"
#include "platform/services/EmbeddedAnalyticsService.h"

using namespace pv;

namespace {

// The process id keeps parallel runs apart, and removing the folder first clears leftovers of an
// earlier process with the same id.
std::filesystem::path FreshFolder(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("pvgame-events-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(EventsTableTest, ListsTheStoredEventsNewestLastAndSkipsADamagedLine) {
    const auto dir = FreshFolder("table");
    {
        // The inner scope ends the engine and its service before the test appends to the same
        // file.
        Engine engine;
        auto& analytics = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, dir));
        analytics.LogEvent("level_started_Play _MainMenu");
        engine.RunFrame();
        analytics.LogEvent("level_started_GamePlay_Success_3");
        engine.RunFrame();
    }
    // A number of the wrong type used to throw out of the reader and abort the command.
    std::ofstream(EmbeddedAnalyticsService::EventsFileIn(dir), std::ios::app)
        << "{\"seq\":\"3\",\"frame\":9,\"time\":1.0,\"name\":\"typed\"}\n{\"seq\":3,\"na";

    // Two bad lines now follow the two good ones: one has a text where seq needs a number, the
    // other breaks off inside a key.
    std::ostringstream out, err;
    // Damaged lines are reported but do not change the status.
    EXPECT_EQ(app::EventsTable::Print(dir.string(), out, err), 0);
    const std::string table = out.str();
    const auto first = table.find("level_started_Play _MainMenu");
    const auto second = table.find("level_started_GamePlay_Success_3");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_NE(table.find("2 events"), std::string::npos);
    EXPECT_NE(err.str().find("2 damaged line"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(EventsTableTest, AFolderWithoutEventsSaysSo) {
    const auto dir = FreshFolder("empty");
    std::ostringstream out, err;
    EXPECT_EQ(app::EventsTable::Print(dir.string(), out, err), 0);
    EXPECT_NE(out.str().find("no analytics events"), std::string::npos);
    std::filesystem::remove_all(dir);
}

} // namespace
