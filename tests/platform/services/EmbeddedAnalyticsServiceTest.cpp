/*
 * Logs events through the analytics service into a throwaway folder, then reads the events file
 * back to see what survived. An event joins an in-memory list when logged and is on disk, as one
 * JSON line, by the end of the frame. The reader returns the lines it can parse and reports the
 * number of damaged ones through an out parameter. Several tests write damaged files by hand, or
 * cut a good one short, before reading. The last two make writing impossible and expect one error
 * line while the events stay in memory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/EmbeddedAnalyticsService.h"

using namespace pv;

namespace {

// The process id keeps test processes that run at the same time apart, and removal clears what an
// earlier run left. The folder is not created here, so a test that writes its own file first has
// to create the directories.
std::filesystem::path FreshFolder(const std::string& name) {
    auto folder =
        std::filesystem::temp_directory_path() / ("pvgame-analytics-" + name + "-" + std::to_string(::getpid()));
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
    // Starts at -1 so that the final check for 0 proves the reader sets the count instead of
    // leaving or adding to it.
    int skipped = -1;
    {
        Engine engine;
        auto& service = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, folder));
        // One frame passes before the event is logged, which is why its recorded frame is 1 and
        // not 0.
        engine.RunFrame();
        service.LogEvent("level_started_GamePlay_Pause_0");
        engine.RunFrame(); // frame end flushes
        // Read while the engine is still alive, so the event must have been written by the frame
        // and not by the service's destruction.
        EXPECT_EQ(NamesIn(file, skipped), (std::vector<std::string>{"level_started_GamePlay_Pause_0"}));
        EXPECT_EQ(service.SentEvents().front().frame, 1u);
    }
    {
        Engine engine;
        auto& service = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, folder));
        // No frame runs in this engine, so the event has to reach the file by the time the engine
        // is destroyed at the end of the scope.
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
    // The first line holds escaped quotes that must come back unescaped; the second breaks off
    // inside a key and has no line end.
    std::ofstream(file) << "{\"seq\":1,\"frame\":3,\"time\":0.05,\"name\":\"a \\\"quoted\\\" name\"}\n{\"seq\":2,\"na";
    int skipped = 0;
    EXPECT_EQ(NamesIn(file, skipped), (std::vector<std::string>{"a \"quoted\" name"}));
    EXPECT_EQ(skipped, 1);
    // An absent file reads as an empty list rather than as an error.
    EXPECT_TRUE(NamesIn(folder / "absent.jsonl", skipped).empty());
    std::filesystem::remove_all(folder);
}

// A file cut at any length (a crash, a full disk) keeps every whole line; at most the cut line is
// damaged and skipped.
TEST(EmbeddedAnalyticsService, AFileCutAtAnyLengthKeepsItsWholeLines) {
    const auto folder = FreshFolder("cut");
    const auto file = EmbeddedAnalyticsService::EventsFileIn(folder);
    {
        Engine engine;
        auto& service = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, folder));
        // The quotes and the non-ASCII letters make some cuts fall inside an escape or a
        // character, not just between plain letters.
        for (const char* name : {"first", "a \"quoted\" name", "caf\u00e9 \u2603", "last"}) {
            service.LogEvent(name);
            engine.RunFrame();
        }
    }
    // Binary mode keeps the bytes as they are on disk, so a cut position means the same when the
    // prefix is written back.
    std::ifstream in(file, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int skipped = 0;
    // Read from the intact file, this list is the reference that the cut versions are compared
    // with.
    const std::vector<AnalyticsEvent> all = EmbeddedAnalyticsService::ReadEventsFile(file, skipped);
    ASSERT_EQ(all.size(), 4u);
    // Starts with an empty file, where no line is expected, and stops one byte short of the whole
    // one.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const std::string text = whole.substr(0, cut);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        const auto wholeLines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        // Example: two lines of which the second lacks its line end give wholeLines 1 and partLine
        // true. The reader may then return 1 event and skip 1, or return 2 and skip none if just
        // the line end is gone.
        const bool partLine = !text.empty() && !text.ends_with('\n');
        const std::vector<AnalyticsEvent> read = EmbeddedAnalyticsService::ReadEventsFile(file, skipped);
        // The cut line reads only when nothing but its line end is missing.
        ASSERT_TRUE(read.size() == wholeLines || (partLine && read.size() == wholeLines + 1)) << cut;
        // What was read must be a prefix of the full list, in the same order. The assertion above
        // has to come first, since it bounds the size and so keeps the comparison inside the
        // reference list.
        EXPECT_TRUE(std::equal(read.begin(), read.end(), all.begin())) << cut;
        // A line is either returned or counted as skipped, so the two together must equal the
        // number of lines in the text.
        EXPECT_EQ(read.size() + static_cast<std::size_t>(skipped), wholeLines + (partLine ? 1 : 0)) << cut;
    }
    std::filesystem::remove_all(folder);
}

// A run that was cut off in the middle of a line (a kill, a full disk) leaves a torn line; the next
// run's first event starts a line of its own rather than joining the torn one and being lost.
TEST(EmbeddedAnalyticsService, TheRunAfterATornLineKeepsItsFirstEvent) {
    const auto folder = FreshFolder("after-torn");
    const auto file = EmbeddedAnalyticsService::EventsFileIn(folder);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "{\"seq\":1,\"frame\":3,\"time\":0.05,\"name\":\"before\"}\n{\"seq\":2,\"na";
    {
        Engine engine;
        auto& service = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, folder));
        service.LogEvent("after");
        engine.RunFrame();
    }
    int skipped = 0;
    // The file now holds a good line, the torn one and a new one. Had the new event been appended
    // straight to the torn text, both would form one damaged line and only "before" would be read.
    EXPECT_EQ(NamesIn(file, skipped), (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(skipped, 1);
    std::filesystem::remove_all(folder);
}

TEST(EmbeddedAnalyticsService, LineWithAFieldOfTheWrongTypeIsDamaged) {
    const auto folder = FreshFolder("types");
    const auto file = EmbeddedAnalyticsService::EventsFileIn(folder);
    std::filesystem::create_directories(file.parent_path());
    // Covers values of the wrong JSON type, a negative, a fractional and a far too large sequence
    // number, a missing name, lines that are not objects and an object left open. None of them may
    // be converted into a plausible event.
    const char* damaged[] = {
        R"({"seq":"1","frame":3,"time":0.5,"name":"x"})",
        R"({"seq":-1,"frame":3,"time":0.5,"name":"x"})",
        R"({"seq":1.5,"frame":3,"time":0.5,"name":"x"})",
        R"({"seq":1e30,"frame":3,"time":0.5,"name":"x"})",
        R"({"seq":1,"frame":null,"time":0.5,"name":"x"})",
        R"({"seq":1,"frame":[3],"time":0.5,"name":"x"})",
        R"({"seq":1,"frame":true,"time":0.5,"name":"x"})",
        R"({"seq":1,"frame":3,"time":"0.5","name":"x"})",
        R"({"seq":1,"frame":3,"time":{},"name":"x"})",
        R"({"seq":1,"frame":3,"time":0.5,"name":7})",
        R"({"seq":1,"frame":3,"time":0.5})",
        R"(["seq",1,"name","x"])",
        R"("name")",
        R"({"seq":1,"name":"x")",
    };
    {
        std::ofstream out(file);
        // Good lines stand before and after the damaged ones, to show that reading goes on past
        // damage.
        out << R"({"seq":1,"frame":3,"time":0.5,"name":"first"})"
            << "\n";
        for (const char* line : damaged) out << line << "\n";
        // Absent numbers read as zero, an integral time is a time, unknown fields are ignored.
        out << R"({"name":"last","time":2,"extra":[1]})"
            << "\n";
    }
    int skipped = 0;
    const std::vector<AnalyticsEvent> events = EmbeddedAnalyticsService::ReadEventsFile(file, skipped);
    // The expected count comes from the array, so a new damaged row needs no other change.
    EXPECT_EQ(skipped, static_cast<int>(std::size(damaged)));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (AnalyticsEvent{1, 3, 0.5, "first"}));
    EXPECT_EQ(events[1], (AnalyticsEvent{0, 0, 2.0, "last"}));
    std::filesystem::remove_all(folder);
}

TEST(EmbeddedAnalyticsService, UnwritableFolderIsReportedOnceAndEventsStayInMemory) {
    const auto folder = FreshFolder("blocked");
    std::filesystem::create_directories(folder);
    // A regular file takes the name that the directory needs, so creating the directory fails
    // whatever rights the user has. Removing write permission would not stop root.
    std::ofstream(folder / "analytics") << "a file where the folder should be";
    Engine engine;
    auto& service = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, folder));
    service.LogEvent("one");
    service.LogEvent("two");
    engine.RunFrame();
    EXPECT_EQ(service.SentEvents().size(), 2u);
    int errors = 0;
    // Two events and a frame follow the failure, yet the message may appear only once.
    for (const LogLine& l : engine.GetLog().Lines())
        if (l.level == LogLevel::Error && l.text.find("events are kept in memory only") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    std::filesystem::remove_all(folder);
}

// A full disk (the events file leads to /dev/full, where every write fails with ENOSPC): one line,
// the events stay in memory, later events and frames go on.
TEST(EmbeddedAnalyticsService, AFullDiskIsReportedOnceAndEventsStayInMemory) {
    const auto folder = FreshFolder("full");
    const auto file = EmbeddedAnalyticsService::EventsFileIn(folder);
    std::filesystem::create_directories(file.parent_path());
    // Through the link the events file can be opened as usual, and the failure comes when data is
    // written, a different path from the blocked folder above.
    std::filesystem::create_symlink("/dev/full", file);
    Engine engine;
    auto& service = engine.AddService(std::make_unique<EmbeddedAnalyticsService>(engine, folder));
    service.LogEvent("one");
    engine.RunFrame();
    service.LogEvent("two");
    engine.RunFrame();
    EXPECT_EQ(service.SentEvents().size(), 2u);
    std::vector<std::string> errors;
    // Collects lines of error level or higher and compares the full list, so an unrelated error
    // would fail the test too.
    for (const LogLine& l : engine.GetLog().Lines())
        if (l.level >= LogLevel::Error) errors.push_back(l.text);
    EXPECT_EQ(errors, (std::vector<std::string>{"Analytics events file " + file.string() +
                                                " cannot be written; events are kept in memory only"}));
    // Removes the link itself; the device it points to is left alone.
    std::filesystem::remove_all(folder);
}

} // namespace
