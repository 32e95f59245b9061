/*
 * Checks coroutine routines on a behaviour: what each kind of wait costs in frames, and what stops
 * a routine. Walker appends a word to the shared steps list at each stage, and FramesUntil runs
 * the engine until a given word is the latest one. The list is global and outlives a test, so
 * SetUp empties it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

using namespace pv;

namespace {

std::vector<std::string> steps;

class Walker : public Behaviour {
public:
    Routine Walk() {
        steps.push_back("begin");
        co_await WaitSeconds{0.5f};
        steps.push_back("half");
        // "next" and "inner" are both recorded on the resume after this wait, because awaiting
        // Inner runs it straight up to its own first wait.
        co_await NextFrame{};
        steps.push_back("next");
        co_await Inner();
        steps.push_back("after inner");
        co_await WaitRealSeconds{0.25f};
        steps.push_back("end");
    }
    Routine Inner() {
        steps.push_back("inner");
        co_await WaitSeconds{0.1f};
        steps.push_back("inner done");
    }
    Routine Fails() {
        // Waiting first makes the exception surface during a frame rather than inside
        // StartRoutine.
        co_await NextFrame{};
        throw std::logic_error("bad step");
    }
    static void Bind(ClassBuilder<Walker>& c) { c.Method("Walk", &Walker::Walk); }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        steps.clear();
        engine.Classes().Register<Walker>("Walker");
    }
    // Returns how many frames were run, or -1 if max is reached. Only the last entry is compared,
    // so a step followed by another in the same frame is missed: waiting for "next" would return
    // -1.
    int FramesUntil(const std::string& step, int max = 1000) {
        for (int i = 1; i <= max; ++i) {
            engine.RunFrame();
            if (!steps.empty() && steps.back() == step) return i;
        }
        return -1;
    }
    Engine engine;
};

TEST_F(RoutineTest, WaitsInScaledTimeFramesNestedRoutinesAndRealTime) {
    Walker& w = engine.CreateObject("w").Add<Walker>();
    w.StartRoutine("Walk");
    // StartRoutine has already run the body up to its first wait, before any frame.
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(FramesUntil("half"), 30);
    EXPECT_EQ(FramesUntil("inner"), 1);
    EXPECT_EQ(steps.back(), "inner");
    // Inner waits 0.1 seconds, or 6 frames at 60 per second, and Walk continues in the frame in
    // which Inner finishes.
    EXPECT_EQ(FramesUntil("after inner"), 6);
    engine.GetClock().SetTimeScale(0); // real-time waits go on while paused
    EXPECT_EQ(FramesUntil("end"), 15);
}

TEST_F(RoutineTest, ScaledWaitIsHeldAtTimeScaleZero) {
    Walker& w = engine.CreateObject("w").Add<Walker>();
    w.StartRoutine(w.Walk());
    engine.GetClock().SetTimeScale(0);
    // 300 frames would be five seconds at normal scale, ten times the wait.
    EXPECT_EQ(FramesUntil("half", 300), -1);
}

TEST_F(RoutineTest, StopWhenTheirObjectIsDeactivatedOrDestroyed) {
    GameObject& a = engine.CreateObject("a");
    Walker& wa = a.Add<Walker>();
    wa.StartRoutine(wa.Walk());
    a.SetActive(false);
    // Reactivating does not revive the routine; deactivation ended it for good.
    a.SetActive(true);
    GameObject& b = engine.CreateObject("b");
    Walker& wb = b.Add<Walker>();
    wb.StartRoutine(wb.Walk());
    engine.Destroy(b);
    EXPECT_EQ(FramesUntil("half", 120), -1);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    Walker& w = engine.CreateObject("w").Add<Walker>();
    w.StartRoutine(w.Walk());
    w.SetEnabled(false);
    EXPECT_EQ(FramesUntil("half"), 30);
}

TEST_F(RoutineTest, ErrorInAStepIsLoggedAndStopsOnlyThatRoutine) {
    Walker& w = engine.CreateObject("w").Add<Walker>();
    w.StartRoutine(w.Fails());
    w.StartRoutine(w.Walk());
    EXPECT_EQ(FramesUntil("half"), 30);
    EXPECT_TRUE(engine.GetLog().Contains("logic_error: bad step"));
    // Walk is the one left, now suspended at its NextFrame wait.
    EXPECT_EQ(engine.Routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    GameObject& go = engine.CreateObject("w");
    Walker& w = go.Add<Walker>();
    go.SetActive(false);
    EXPECT_FALSE(w.StartRoutine(w.Walk()));
    // Not even "begin" was recorded: calling Walk() only creates the routine, and its body does
    // not run until it is started.
    EXPECT_TRUE(steps.empty());
}

} // namespace
