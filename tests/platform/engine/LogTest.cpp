/*
 * Checks how Log numbers its lines with and without a limit. A position counts from the first line
 * ever written, so a mark taken from Count() stays usable after old lines are dropped; LinesSince
 * and Contains both take such positions.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"

using namespace pv;

namespace {
// Writes from up to but not including to, so on a new log each line's number equals its position.
void WriteNumbered(Log& log, int from, int to) {
    for (int i = from; i < to; ++i) log.Info("line " + std::to_string(i));
}
} // namespace

TEST(Log, KeepsEverythingUnlessALimitIsSet) {
    Log log;
    WriteNumbered(log, 0, 5000);
    EXPECT_EQ(log.Lines().size(), 5000u);
    EXPECT_EQ(log.Count(), 5000u);
    EXPECT_EQ(log.LinesSince(4998).front().text, "line 4998");
    EXPECT_TRUE(log.LinesSince(5000).empty());
    // A position past the end gives an empty result, not an error.
    EXPECT_TRUE(log.LinesSince(9000).empty());
}

TEST(Log, ALimitLetsTheOldestLinesGoAndKeepsPositionsAbsolute) {
    Log log;
    log.KeepAtMost(100);
    WriteNumbered(log, 0, 60);
    const std::size_t mark = log.Count(); // a scenario's mark, taken before the capture is cut
    WriteNumbered(log, 60, 1000);

    EXPECT_EQ(log.Count(), 1000u) << "every line written is counted";
    // Only an upper bound, so the log may drop more than the excess at once; the checks below need
    // just the last ten lines.
    EXPECT_LE(log.Lines().size(), 100u);
    EXPECT_EQ(log.Lines().back().text, "line 999");
    // Positions before the kept lines give what is kept; later ones index from the true start.
    EXPECT_EQ(log.LinesSince(mark).front().text, log.Lines().front().text);
    EXPECT_EQ(log.LinesSince(990).front().text, "line 990");
    EXPECT_EQ(log.LinesSince(990).size(), 10u);
    EXPECT_TRUE(log.Contains("line 995", 990));
    EXPECT_FALSE(log.Contains("line 985", 990));
    EXPECT_FALSE(log.Contains("line 5")) << "line 5 was let go";
}

TEST(Log, SettingALimitBelowTheCaptureCutsItAtOnce) {
    Log log;
    WriteNumbered(log, 0, 300);
    // The limit applies to lines already held, without waiting for the next write, and Count()
    // still includes those dropped.
    log.KeepAtMost(50);
    EXPECT_LE(log.Lines().size(), 50u);
    EXPECT_EQ(log.Lines().back().text, "line 299");
    EXPECT_EQ(log.Count(), 300u);
}
