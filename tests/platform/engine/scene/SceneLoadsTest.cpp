/*
 * Exercises scene switching in the engine by running whole frames and comparing what the log
 * recorded. The fixture loads First, marks one object as a survivor and gives it a behaviour that
 * logs the active scene every frame. A test takes the log's line count as a mark, requests a load,
 * runs frames, then reads the entries after the mark. Because requests only take effect while
 * frames run, the order of request, mark and frame decides what a journal contains.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/SceneTestClasses.h"
#include "platform/engine/Engine.h"

using namespace pv;
using namespace pv::scenetest;

namespace {

using Journal = std::vector<std::string>;

// Notes the active scene in each of its per-frame steps.
class Watcher : public Behaviour {
public:
    void OnFrame() override { GetEngine().GetLog().Info("rec watch " + GetEngine().Scenes().ActiveName()); }
};

// The operation is taken by value so the suspended coroutine keeps its own share of it. The log is
// only referenced and must outlive the routine.
Routine AwaitLoad(std::shared_ptr<SceneLoadOperation> operation, Log& log) {
    co_await operation;
    log.Info("rec awaited " + operation->SceneName());
}

// Holds a fresh engine per test, since gtest builds a new fixture object for each one.
class SceneLoadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSceneTestClasses(engine);
        engine.Scenes().SetDataFolder(std::string(PVGAME_TEST_DIR) + "/platform/engine/scene/fixtures");
        std::string error;
        ASSERT_TRUE(engine.Scenes().LoadBuildList(error)) << error;
        ASSERT_TRUE(engine.Scenes().LoadNow("First", error)) << error;
        // The raw pointer stays usable after a switch only because the object is marked to survive
        // just below.
        keeper = engine.Find("Keeper");
        ASSERT_NE(keeper, nullptr);
        engine.KeepAcrossLoads(*keeper);
        keeper->Add<Watcher>();
        // Start calls come in the frame after a load, so this frame gets them out of the way
        // before a test takes its mark.
        engine.RunFrame();
    }

    Journal Since(std::size_t mark) { return RecordedCalls(engine.GetLog(), mark); }
    // Dereferences both lookups unchecked, so the object must exist in the active scene and carry
    // a Ticker. A reference to a non-survivor's Ticker must not be used once its scene is gone.
    Ticker& TickerOf(std::string_view name) { return *engine.Find(name)->Get<Ticker>(); }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }

    Engine engine;
    GameObject* keeper = nullptr;
};

TEST_F(SceneLoadsTest, BlockingLoadTakesEffectAtTheEndOfTheFrameAndTearsDownWhatDoesNotSurvive) {
    EXPECT_EQ(engine.Scenes().ActiveName(), "First");
    EXPECT_EQ(engine.Scenes().ActiveBuildIndex(), 0);
    const std::size_t mark = engine.GetLog().Count();
    ASSERT_TRUE(engine.Scenes().LoadScene("Second"));
    EXPECT_EQ(engine.Scenes().ActiveName(), "First"); // requested, not yet done
    engine.RunFrame();
    // Every Disable comes before the first Destroy, and the new scene's Create and Enable follow
    // within the same frame. Start is missing here; it opens the next frame, ahead of the
    // per-frame step.
    EXPECT_EQ(Since(mark), (Journal{"watch First", "stage:Disable", "prop:Disable", "lamp:Disable", "stage:Destroy",
                                    "prop:Destroy", "lamp:Destroy", "arena:Create", "arena:Enable"}));
    EXPECT_EQ(engine.Scenes().ActiveName(), "Second");
    EXPECT_EQ(engine.Scenes().ActiveBuildIndex(), 1);
    EXPECT_EQ(engine.Find("Stage"), nullptr);
    EXPECT_EQ(engine.Find("Keeper"), keeper);
    ASSERT_NE(engine.Find("Arena"), nullptr);

    const std::size_t next = engine.GetLog().Count();
    engine.RunFrame();
    EXPECT_EQ(Since(next), (Journal{"arena:Start", "watch Second"}));

    // By build index, back to the first scene; its keeper is a new object beside the survivor.
    ASSERT_TRUE(engine.Scenes().LoadScene(0));
    engine.RunFrame();
    EXPECT_EQ(engine.Scenes().ActiveName(), "First");
    EXPECT_EQ(engine.Scenes().ActiveBuildIndex(), 0);
    EXPECT_EQ(engine.FindAllWithTag("Untagged").size(), 5u); // the survivor, Keeper, Stage, Prop, Lamp
    EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
    EXPECT_TRUE(engine.GetLog().Contains("Scene 'Nowhere' couldn't be loaded because it is not in the build list"));
}

TEST_F(SceneLoadsTest, SurvivorsKeepTheirDelayedCallsAndRoutinesWhileThoseOfTheUnloadedSceneAreDropped) {
    Ticker& kept = TickerOf("Keeper");
    for (Ticker* t : {&kept, &TickerOf("Stage")}) {
        t->CallLater("Tick", 0.5f);
        t->StartRoutine("EverySecond");
    }
    const std::size_t mark = engine.GetLog().Count();
    ASSERT_TRUE(engine.Scenes().LoadScene("Second"));
    // At 1/60 s a frame, both 0.5 s delays would have run out by now, so a missing stage tick
    // means its call was dropped. The keeper's routine has passed 1 s but not 2 s, hence one step.
    RunFrames(90); // 1.5 s
    EXPECT_EQ(kept.ticks, 1);
    EXPECT_EQ(kept.routineSteps, 1);
    EXPECT_TRUE(engine.GetLog().Contains("tick keeper", mark));
    EXPECT_FALSE(engine.GetLog().Contains("tick stage", mark));
    EXPECT_EQ(engine.Delayed().PendingCount(), 0u);
}

TEST_F(SceneLoadsTest, APendingDelayedCallOfASurvivorIsHeldAtTimeScaleZero) {
    Ticker& kept = TickerOf("Keeper");
    kept.CallLater("Tick", 3);
    ASSERT_TRUE(engine.Scenes().LoadScene("Second"));
    engine.RunFrame();
    engine.GetClock().SetTimeScale(0);
    RunFrames(600); // 10 s of real time
    EXPECT_EQ(kept.ticks, 0);
    EXPECT_TRUE(kept.IsCallPending("Tick"));
    engine.GetClock().SetTimeScale(1);
    RunFrames(170); // 2 x 1/60 s had passed before the pause: 3 s is not reached yet
    EXPECT_EQ(kept.ticks, 0);
    // Frames at time scale zero add nothing to the delay. Since the call was made, 1 + 170 + 10 =
    // 181 frames have counted, about 3.02 s, just past the 3 s due time.
    RunFrames(10);
    EXPECT_EQ(kept.ticks, 1);
}

TEST_F(SceneLoadsTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowedAndCanBeAwaited) {
    std::shared_ptr<SceneLoadOperation> op = engine.Scenes().LoadSceneAsync("Second");
    ASSERT_NE(op, nullptr);
    // Must be set before frames run, or the load would go on to activate by itself.
    op->SetAllowActivation(false);
    TickerOf("Keeper").StartRoutine(AwaitLoad(op, engine.GetLog()));
    // Progress gains 0.3 a frame for three frames, then stays at 0.9 for as long as activation is
    // withheld.
    for (float expected : {0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}) {
        engine.RunFrame();
        EXPECT_FLOAT_EQ(op->Progress(), expected);
    }
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine.Scenes().ActiveName(), "First");
    EXPECT_NE(engine.Find("Stage"), nullptr);

    op->SetAllowActivation(true);
    const std::size_t mark = engine.GetLog().Count();
    engine.RunFrame();
    const Journal switched = Since(mark);
    ASSERT_FALSE(switched.empty());
    EXPECT_EQ(switched.front(), "watch First"); // the frame ran in the old scene, which went at its end
    EXPECT_EQ(switched.back(), "arena:Enable");
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1);
    EXPECT_EQ(engine.Scenes().ActiveName(), "Second");
    EXPECT_EQ(engine.Scenes().ActiveBuildIndex(), 1);

    const std::size_t next = engine.GetLog().Count();
    engine.RunFrame();
    // The awaiting routine resumes in the frame after the switch, and only after the per-frame
    // step has logged the new scene.
    EXPECT_EQ(Since(next), (Journal{"arena:Start", "watch Second", "awaited Second"}));
}

TEST_F(SceneLoadsTest, ABrokenSceneRequestedByALoadLogsOneErrorLineAndKeepsTheCurrentScene) {
    const std::string why = "scenes/Broken.json: object 'Arena' (id arena), component Health, field lives: expected "
                            "int, found text \"many\"";
    // Collects the text of error-level lines from the mark on, so comparing the whole list also
    // catches a duplicate report.
    auto errorsSince = [&](std::size_t mark) {
        std::vector<std::string> errors;
        for (std::size_t i = mark; i < engine.GetLog().Count(); ++i)
            if (engine.GetLog().Lines()[i].level == LogLevel::Error) errors.push_back(engine.GetLog().Lines()[i].text);
        return errors;
    };
    std::size_t mark = engine.GetLog().Count();
    // The request is accepted because the name is in the build list; the bad content only shows
    // when the frame carries out the load.
    ASSERT_TRUE(engine.Scenes().LoadScene("Broken"));
    engine.RunFrame();
    EXPECT_EQ(errorsSince(mark), (std::vector<std::string>{"Scene 'Broken' couldn't be loaded: " + why}));
    // No Disable or Destroy entry appears, so the failure is found before the old scene is
    // touched.
    EXPECT_EQ(Since(mark), (Journal{"watch First"}));
    EXPECT_EQ(engine.Scenes().ActiveName(), "First");
    EXPECT_NE(engine.Find("Stage"), nullptr);

    mark = engine.GetLog().Count();
    std::shared_ptr<SceneLoadOperation> op = engine.Scenes().LoadSceneAsync(2);
    ASSERT_NE(op, nullptr);
    // Three frames bring a load to 0.9 and the fourth finishes it. A failed load also counts as
    // done, so callers have to look at Error() to tell the two apart; it holds the bare reason,
    // without the prefix used in the log.
    RunFrames(4);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Error(), why);
    EXPECT_EQ(errorsSince(mark), (std::vector<std::string>{"Scene 'Broken' couldn't be loaded: " + why}));
    EXPECT_EQ(engine.Scenes().ActiveName(), "First");
    EXPECT_NE(engine.Find("Stage"), nullptr);
}

} // namespace
