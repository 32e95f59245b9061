#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/EmbeddedAnalyticsService.h"

using namespace pv;

namespace {

std::filesystem::path FreshFolder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("pvgame-analytics-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

std::vector<std::string> NamesIn(const std::filesystem::path& file, int& skipped) {
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : EmbeddedAnalyticsService::ReadEventsFile(file, skipped)) names.push_back(e.name);
    return names;
}

TEST(EmbeddedAnalyticsService, EventsAreOnDiskByTheEndOfTheFrameAndAppendAcrossRuns) {
    const auto folder = FreshFolder("append");
    const auto file = EmbeddedAnalyticsService::EventsFileIn(folder);
    int skipped = -1;
    {
        Engine engine;
        auto& service = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, folder));
        engine.RunFrame();
        service.LogEvent("level_started_GamePlay_Pause_0");
        engine.RunFrame(); // frame end flushes
        EXPECT_EQ(NamesIn(file, skipped), (std::vector<std::string>{"level_started_GamePlay_Pause_0"}));
        EXPECT_EQ(service.SentEvents().front().frame, 1u);
    }
    {
        Engine engine;
        auto& service = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, folder));
        service.LogEvent("Open_Click");
        EXPECT_EQ(service.SentEvents().size(), 1u); // this run's events only
    }
    EXPECT_EQ(NamesIn(file, skipped), (std::vector<std::string>{"level_started_GamePlay_Pause_0", "Open_Click"}));
    EXPECT_EQ(skipped, 0);
    std::filesystem::remove_all(folder);
}

TEST(EmbeddedAnalyticsService, TornLineIsSkippedAndCounted) {
    const auto folder = FreshFolder("torn");
    const auto file = EmbeddedAnalyticsService::EventsFileIn(folder);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "{\"seq\":1,\"frame\":3,\"time\":0.05,\"name\":\"a \\\"quoted\\\" name\"}\n{\"seq\":2,\"na";
    int skipped = 0;
    EXPECT_EQ(NamesIn(file, skipped), (std::vector<std::string>{"a \"quoted\" name"}));
    EXPECT_EQ(skipped, 1);
    EXPECT_TRUE(NamesIn(folder / "absent.jsonl", skipped).empty());
    std::filesystem::remove_all(folder);
}

TEST(EmbeddedAnalyticsService, UnwritableFolderIsReportedOnceAndEventsStayInMemory) {
    const auto folder = FreshFolder("blocked");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "analytics") << "a file where the folder should be";
    Engine engine;
    auto& service = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, folder));
    service.LogEvent("one");
    service.LogEvent("two");
    engine.RunFrame();
    EXPECT_EQ(service.SentEvents().size(), 2u);
    int errors = 0;
    for (const LogLine& l : engine.GetLog().Lines())
        if (l.level == LogLevel::Error && l.text.find("events are kept in memory only") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    std::filesystem::remove_all(folder);
}

} // namespace
