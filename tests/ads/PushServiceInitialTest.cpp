/*
 * Checks how the push listener subscribes, reports messages to analytics and opens links, using
 * the embedded push service. A listener asks for the dependency check in its start and subscribes
 * only once a good answer arrives, which is why Start runs two frames before a message is
 * delivered. Deliver queues a message, and the next frame hands it over. Opened messages send an
 * event for each value and open web and store links, while received ones are just logged. The last
 * test builds an engine without a URL opener to make the handling fail halfway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/PushServiceInitial.h"
#include "platform/engine/Engine.h"
#include "platform/engine/net/UrlOpener.h"
#include "platform/services/EmbeddedPushService.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "tests/support/TestWorld.h"

using namespace pv;

namespace {

using Lines = std::vector<std::string>;

// The game's push service and URL opener (which only records: the world's run does not open URLs).
class PushServiceInitialTest : public ::testing::Test {
protected:
    // Returning after one frame would be too early: the dependency answer, and with it the
    // subscription, comes in the second.
    PushServiceInitial& Start() {
        auto& listener = engine.CreateObject("Push").Add<PushServiceInitial>();
        engine.RunFrame(); // start: the dependency check is asked for
        engine.RunFrame(); // its answer arrives
        return listener;
    }
    Lines Opened() const {
        Lines out;
        for (const UrlRequest& r : urls.Requests()) out.push_back(r.url);
        return out;
    }
    Lines ErrorLines() { return world.Errors(); }

    test::TestWorld world;
    // These references are initialised from world, so world has to stay declared before them.
    Engine& engine = world.engine;
    RecordingAnalyticsService& analytics = world.analytics;
    EmbeddedPushService& push = *engine.Service<EmbeddedPushService>();
    UrlOpener& urls = *engine.Service<UrlOpener>();
};

// The second argument of Deliver marks the message as opened by the user. Three values give three
// Open_Click events although just two links are opened, because the event is sent before the link
// is judged. The refused value is named in the log.
TEST_F(PushServiceInitialTest, OpenedMessageSendsOneEventPerValueAndOpensOnlyWebAndStoreLinks) {
    PushServiceInitial& listener = Start();
    ASSERT_TRUE(listener.IsSubscribed());
    push.Deliver("promo", true, {"https://example.test/a", "javascript:alert(1)", "market://details?id=x"});
    engine.RunFrame();
    EXPECT_EQ(analytics.Names(), (Lines{"Open_Notification_Opened", "Open_Click", "Open_Click", "Open_Click"}));
    EXPECT_EQ(Opened(), (Lines{"https://example.test/a", "market://details?id=x"}));
    const Lines errors = ErrorLines();
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Received a new message from: promo"), errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "Received a new message Data Value: [https://example.test/a, javascript:alert(1), "
                        "market://details?id=x]"),
              errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "Push data value is not a web or store link; not opened: javascript:alert(1)"),
              errors.end());
}

TEST_F(PushServiceInitialTest, ReceivedMessageSendsOneEventLogsEachValueAndOpensNothing) {
    Start();
    // Remembers the length of the log so that the start's own lines are left out of the exact
    // comparison below.
    const std::size_t mark = engine.GetLog().Count();
    push.Deliver("news", false, {"https://a.test", "https://b.test"});
    engine.RunFrame();
    // Two values, yet one event: a message that was received but not opened sends no Open_Click.
    EXPECT_EQ(analytics.Names(), (Lines{"Open_Notification_Received"}));
    EXPECT_TRUE(Opened().empty());
    Lines lines;
    for (std::size_t i = mark; i < engine.GetLog().Count(); ++i) lines.push_back(engine.GetLog().Lines()[i].text);
    EXPECT_EQ(lines, (Lines{"Received a new message from: news",
                            "Received a new message Data Value: [https://a.test, https://b.test]",
                            "level  Notification_Received", "Analytics: Open_Notification_Received",
                            "Received a new message Data Value: https://a.test",
                            "Received a new message Data Value: https://b.test"}));
}

// A bad dependency status ends the set-up before the listener subscribes, so the message delivered
// later reaches nobody and sends no event.
TEST_F(PushServiceInitialTest, UnavailableServiceSubscribesNothingAndSaysWhy) {
    push.SetDependencyStatus(PushDependencyStatus::UnavailableMissing);
    PushServiceInitial& listener = Start();
    EXPECT_FALSE(listener.IsSubscribed());
    EXPECT_EQ(push.SubscriberCount(), 0u);
    EXPECT_EQ(ErrorLines(), (Lines{"Push service cannot be used: its dependencies could not be resolved.",
                                   "Push service dependency status: UnavailableMissing"}));
    push.Deliver("x", true, {"https://a.test"});
    engine.RunFrame();
    EXPECT_TRUE(analytics.Names().empty());
}

// The registration token arrives one frame after the dependency answer, hence the extra frame. The
// log may say that a token came but must not contain its text, at whatever level.
TEST_F(PushServiceInitialTest, ReadyServiceGivesATokenThatStaysOutOfTheLogAndDestroyUnsubscribes) {
    PushServiceInitial& listener = Start();
    engine.RunFrame();
    EXPECT_EQ(ErrorLines(), (Lines{"Push service is ready to use.", "Received a push registration token."}));
    for (const LogLine& l : engine.GetLog().Lines()) EXPECT_EQ(l.text.find("embedded-token"), std::string::npos);
    engine.Destroy(listener.GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(push.SubscriberCount(), 0u);
    // Delivered after the listener has unsubscribed; the service keeps the message instead of
    // dropping it.
    push.Deliver("late", true, {"https://a.test"});
    engine.RunFrame();
    EXPECT_EQ(push.PendingMessages(), 1u); // held for the next listener
    EXPECT_TRUE(analytics.Names().empty());
}

// No UrlOpener is registered here. The first value sends its Open_Click and then fails at opening,
// the handler's catch logs one line, and the second value is never reached: one click event for
// two links.
TEST(PushServiceInitialWithoutOpener, FailureInTheDataBlockLogsOnceAndStopsIt) {
    Engine engine;
    auto& analytics = engine.AddService(std::make_unique<RecordingAnalyticsService>());
    engine.ExposeService<AnalyticsService>(analytics);
    auto& push = engine.AddService(std::make_unique<EmbeddedPushService>(engine));
    engine.ExposeService<PushService>(push);
    engine.CreateObject("Push").Add<PushServiceInitial>();
    engine.RunFrame();
    engine.RunFrame();
    push.Deliver("promo", true, {"https://a.test", "https://b.test"});
    engine.RunFrame();
    EXPECT_EQ(analytics.Names(), (Lines{"Open_Notification_Opened", "Open_Click"}));
    EXPECT_TRUE(engine.GetLog().Contains("OnMessageReceived Failed"));
    // The second link does appear in the line that lists both values, but there a comma and a
    // space precede it; this text would come from handling that value on its own.
    EXPECT_FALSE(engine.GetLog().Contains("Data Value: https://b.test"));
}

} // namespace
