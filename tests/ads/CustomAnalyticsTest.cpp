/*
 * Checks the event names and log lines that CustomAnalytics composes, using a recording analytics
 * service. The tests compare the names that reached the service with the text left in the engine's
 * log, since the two are built differently. A failing or absent service must not throw into the
 * caller and has to appear as a log line instead. The last test covers the cached consent value,
 * which is static and therefore outlives each test's engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/CustomAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/store/RecordingPrefsStore.h"
#include "platform/services/RecordingAnalyticsService.h"

using namespace pv;

namespace {

using Lines = std::vector<std::string>;

class CustomAnalyticsTest : public ::testing::Test {
protected:
    CustomAnalyticsTest() : analytics(engine.AddService(std::make_unique<RecordingAnalyticsService>())) {
        engine.ExposeService<AnalyticsService>(analytics);
    }
    Lines LogLines() {
        Lines out;
        for (const LogLine& l : engine.GetLog().Lines()) out.push_back(l.text);
        return out;
    }
    // Must stay declared before analytics, which the constructor obtains from this engine.
    Engine engine;
    RecordingAnalyticsService& analytics;
};

TEST_F(CustomAnalyticsTest, TwoArgumentStartedKeepsSpacesAndWritesThreeLines) {
    // The trailing space shows that this form replaces nothing: the event is "level_started_Play
    // _MainMenu". The log line has no underscore after level_started, unlike the event name.
    CustomAnalytics::logLevelStarted(engine, "Play ", "MainMenu");
    EXPECT_EQ(analytics.Names(), (Lines{"level_started_Play _MainMenu"}));
    EXPECT_EQ(LogLines(), (Lines{"level  Play ", "Analytics: level_startedPlay _MainMenu",
                                 "Analytics: logLevelStarted:Play :MainMenu"}));
}

// One call form: send makes the call, event is the single name expected at the service, and lines
// is the complete log in order. As send is a plain function pointer, its lambda cannot capture and
// must carry its own arguments.
struct NameCase {
    const char* form;
    void (*send)(Engine&);
    const char* event;
    Lines lines;
};

// In the world forms the first argument stays out of the event name: "w 1", "Two words", "3 a"
// gives level_failed_Two_words_3 a. That case also shows that spaces become underscores in the
// level name but not in the last argument. A missing level counts as empty, which leaves two
// underscores in level_started__4.
const NameCase kNameCases[] = {
    {"started, missing level",
     [](Engine& e) { CustomAnalytics::logLevelStarted(e, {}, "4"); },
     "level_started__4",
     {"level  ", "Analytics: level_started_4", "Analytics: logLevelStarted::4"}},
    {"started, world form",
     [](Engine& e) { CustomAnalytics::logLevelStarted(e, "w 1", "Two words", "3"); },
     "level_started_Two_words_3",
     {"Analytics: level_startedTwo_words_3"}},
    {"failed",
     [](Engine& e) { CustomAnalytics::logLevelFailed(e, "Two words", "3"); },
     "level_failed_Two_words_3",
     {"Analytics: level_failed_Two_words_3"}},
    {"failed, world form",
     [](Engine& e) { CustomAnalytics::logLevelFailed(e, "w 1", "Two words", "3 a"); },
     "level_failed_Two_words_3 a",
     {"Analytics: level_failed_Two_words_3 a", "Analytics: logLevelFailed:w 1:Two_words:3 a"}},
    {"completed",
     [](Engine& e) { CustomAnalytics::logLevelCompleted(e, "Two words", "7"); },
     "level_completed_Two_words_7",
     {"Analytics: level_completed_Two_words_7"}},
    {"completed, world form",
     [](Engine& e) { CustomAnalytics::logLevelCompleted(e, "w", "a b", "7"); },
     "level_completed_a_b_7",
     {"Analytics: level_completed_a_b_7"}},
    {"design",
     [](Engine& e) { CustomAnalytics::logDesignEvent(e, "one two three"); },
     "one_two_three",
     {"Analytics: one_two_three"}},
    {"notification",
     [](Engine& e) { CustomAnalytics::logNotificationOpened(e, "Click"); },
     "Open_Click",
     {"level  Click", "Analytics: Open_Click"}},
    {"notification keeps spaces",
     [](Engine& e) { CustomAnalytics::logNotificationOpened(e, "a b"); },
     "Open_a b",
     {"level  a b", "Analytics: Open_a b"}},
};

TEST_F(CustomAnalyticsTest, EveryFormComposesItsNameAndLines) {
    for (const NameCase& c : kNameCases) {
        // Each case gets its own engine and service, so the exact comparisons below see nothing
        // from earlier cases.
        Engine local;
        auto& service = local.AddService(std::make_unique<RecordingAnalyticsService>());
        local.ExposeService<AnalyticsService>(service);
        c.send(local);
        EXPECT_EQ(service.Names(), (Lines{c.event})) << c.form;
        Lines lines;
        for (const LogLine& l : local.GetLog().Lines()) lines.push_back(l.text);
        EXPECT_EQ(lines, c.lines) << c.form;
    }
}

TEST_F(CustomAnalyticsTest, ServiceFailureIsLoggedOnceAndSkipsTheLinesAfterTheSend) {
    analytics.FailWith("upload queue full");
    EXPECT_NO_THROW(CustomAnalytics::logLevelStarted(engine, "GamePlay_Pause", "2"));
    // The level line is written before the send and survives; the two Analytics lines that
    // normally follow are replaced by the single error line.
    EXPECT_EQ(LogLines(),
              (Lines{"level  GamePlay_Pause", "Analytics: Error in Analytics: std::runtime_error: upload queue full"}));
    // The failure is logged at Info level, not as an error.
    EXPECT_EQ(engine.GetLog().Lines().back().level, LogLevel::Info);
    // The failure stays in force until it is cleared with nullopt. The failed event is not
    // recorded, so only after_failure appears below.
    analytics.FailWith(std::nullopt);
    CustomAnalytics::logDesignEvent(engine, "after failure");
    EXPECT_EQ(analytics.Names(), (Lines{"after_failure"}));
}

TEST(CustomAnalyticsNoService, MissingServiceIsTheSameGuardedError) {
    Engine engine;
    CustomAnalytics::logNotificationOpened(engine, "Click");
    // The first line is the usual level line and the second the error; the ASSERT protects the
    // index used next.
    ASSERT_EQ(engine.GetLog().Count(), 2u);
    EXPECT_EQ(engine.GetLog().Lines()[1].text,
              "Analytics: Error in Analytics: std::runtime_error: the analytics service is not available");
}

TEST(CustomAnalyticsConsent, ReadsTheStoreAgainWhileTheCachedValueIsZeroOrOne) {
    Engine engine;
    auto& prefs = engine.AddService(std::make_unique<RecordingPrefsStore>());
    engine.ExposeService<PrefsStore>(prefs);
    // The cache is static, so it is set to a known value here and again at the end. From there the
    // reads give 0, 1 and 2 as the store changes, and the 2 then stays although the store goes
    // back to 0.
    CustomAnalytics::ConsentValue = -1;
    EXPECT_EQ(CustomAnalytics::getConsentValue(engine), 0); // nothing stored
    prefs.Seed("ConsentValue", 1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(engine), 1); // read again
    prefs.Seed("ConsentValue", 2);
    EXPECT_EQ(CustomAnalytics::getConsentValue(engine), 2);
    prefs.Seed("ConsentValue", 0);
    EXPECT_EQ(CustomAnalytics::getConsentValue(engine), 2); // 2 or more is never read again
    // Reading a missing value must not store a default.
    EXPECT_TRUE(prefs.Writes().empty());
    CustomAnalytics::ConsentValue = -1;
}

} // namespace
