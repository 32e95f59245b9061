/*
 * Checks calls that a behaviour schedules by method name: when they come due, how they repeat, and
 * what cancels or drops them. A test schedules on a Timed object, advances the engine with Frames,
 * and reads the counters that the called methods raise. The expected counts rest on a frame step
 * of 1/60 second, so 60 frames make one second of scaled time.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace pv;

namespace {

class Timed : public Behaviour {
public:
    int fired = 0;
    int ticks = 0;
    void Fire() { ++fired; }
    void Tick() {
        ++ticks;
        // Cancels from inside the running call, and only at exactly the third tick; a later Tick
        // would not cancel again.
        if (ticks == 3) CancelCall("Tick");
    }
    void ScheduleAgain() { CallLater("Fire", 0); }
    static void Bind(ClassBuilder<Timed>& c) {
        // Calls are looked up by these strings, so a method missing here could not be scheduled by
        // name.
        c.Method("Fire", &Timed::Fire).Method("Tick", &Timed::Tick).Method("ScheduleAgain", &Timed::ScheduleAgain);
    }
};

class DelayedCallsTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Classes().Register<Timed>("Timed"); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    Engine engine;
};

TEST_F(DelayedCallsTest, DueOnceScaledTimeReachesItAndHeldAtTimeScaleZero) {
    Timed& t = engine.CreateObject("t").Add<Timed>();
    t.CallLater("Fire", 3);
    // Three seconds are 180 frames, so after 179 the call is one frame short. The 600 frames at
    // scale zero add nothing, and the single frame after them completes the wait.
    Frames(179);
    EXPECT_EQ(t.fired, 0);
    engine.GetClock().SetTimeScale(0);
    Frames(600);
    EXPECT_EQ(t.fired, 0);
    EXPECT_TRUE(t.IsCallPending("Fire"));
    engine.GetClock().SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(t.fired, 1);
    EXPECT_FALSE(t.IsCallPending());
}

TEST_F(DelayedCallsTest, ZeroSecondCallRunsInTheNextFrameEvenAtTimeScaleZero) {
    Timed& t = engine.CreateObject("t").Add<Timed>();
    engine.GetClock().SetTimeScale(0);
    Frames(1);
    t.ScheduleAgain(); // between frames
    Frames(1);
    EXPECT_EQ(t.fired, 1);
    // Scheduled from within a delayed call: never in the same phase.
    t.CallLater("ScheduleAgain", 0);
    // This frame runs ScheduleAgain, which queues Fire with zero delay; Fire has to wait for the
    // following frame, so the count is still 1.
    Frames(1);
    EXPECT_EQ(t.fired, 1);
    Frames(1);
    EXPECT_EQ(t.fired, 2);
}

TEST_F(DelayedCallsTest, RepeatingCallsCanCancelThemselvesAndCancelAllStopsEverything) {
    Timed& t = engine.CreateObject("t").Add<Timed>();
    t.CallRepeating("Tick", 0.5f, 0.25f);
    // Ticks fall at 0.5, 0.75 and 1.0 seconds; the rest of the three seconds shows that the
    // repetition has ended.
    Frames(60 * 3);
    EXPECT_EQ(t.ticks, 3);

    t.CallRepeating("Fire", 0, 0.1f);
    t.CallLater("Tick", 1);
    // One frame is enough for the zero-delay Fire, while Tick is still waiting for its full second
    // when CancelCalls removes both.
    Frames(1);
    EXPECT_EQ(t.fired, 1);
    t.CancelCalls();
    Frames(120);
    EXPECT_EQ(t.fired, 1);
    EXPECT_EQ(t.ticks, 3);
}

TEST_F(DelayedCallsTest, KeepRunningOnInactiveObjectsAndDropWithTheirObject) {
    GameObject& go = engine.CreateObject("t");
    Timed& t = go.Add<Timed>();
    t.CallLater("Fire", 0.1f);
    go.SetActive(false);
    // Ten frames exceed the 0.1 second delay, which takes about six.
    Frames(10);
    EXPECT_EQ(t.fired, 1);

    t.CallLater("Fire", 0.1f);
    engine.Destroy(go);
    Frames(10); // no crash, nothing runs on a destroyed object
    EXPECT_EQ(engine.Delayed().PendingCount(), 0u);
}

TEST_F(DelayedCallsTest, UnboundOperationLogsAWarningAndIsDropped) {
    Timed& t = engine.CreateObject("t").Add<Timed>();
    t.CallLater("NoSuchThing", 0);
    // The warning is logged by CallLater itself, before any frame has run.
    EXPECT_TRUE(engine.GetLog().Contains("NoSuchThing"));
    EXPECT_EQ(engine.GetLog().Lines().back().level, LogLevel::Warning);
    EXPECT_FALSE(t.IsCallPending());
}

TEST_F(DelayedCallsTest, MessageDispatchCallsEveryReceiverAndIgnoresMissingOnes) {
    GameObject& go = engine.CreateObject("t");
    Timed& a = go.Add<Timed>();
    Timed& b = go.Add<Timed>();
    // Both counters are checked without running a frame, so SendMessage has to call its receivers
    // directly.
    go.SendMessage("Fire");
    go.SendMessage("NobodyListens", Value{5});
    EXPECT_EQ(a.fired, 1);
    EXPECT_EQ(b.fired, 1);
}

} // namespace
