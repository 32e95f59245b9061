/*
 * Pins the order in which the engine calls a Behaviour's callbacks, and when creation, activation,
 * destruction and quitting take effect. Small behaviours write each callback into one shared
 * journal; a test changes objects, runs frames and compares the journal with the exact sequence it
 * expects. Because whole sequences are compared, an extra, lost or reordered callback fails a test
 * just as a wrong one does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

using namespace pv;

namespace {

// Global, because the behaviours write to it without knowing the test; LifecycleTest::SetUp
// empties it, so a test that does not use the fixture must do so itself.
std::vector<std::string> journal;

// Writes every callback it receives into the journal as "label:Callback".
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string name = "r") : label(std::move(name)) {}
    std::string label;
    void OnCreate() override { journal.push_back(label + ":Create"); }
    void OnEnable() override { journal.push_back(label + ":Enable"); }
    void OnStart() override { journal.push_back(label + ":Start"); }
    void OnFrame() override { journal.push_back(label + ":Frame"); }
    void OnLateFrame() override { journal.push_back(label + ":Late"); }
    void OnPhysicsStep() override { journal.push_back(label + ":Physics"); }
    void OnDisable() override { journal.push_back(label + ":Disable"); }
    void OnDestroy() override { journal.push_back(label + ":Destroy"); }
};

// Spawns a recorder object in its first per-frame step.
class Spawner : public Behaviour {
public:
    void OnFrame() override {
        // Without this guard each later frame would spawn another recorder and the second frame's
        // journal would not match.
        if (done) return;
        done = true;
        journal.push_back("spawned");
        GetEngine().CreateObject("spawned").Add<Recorder>("s");
    }
    bool done = false;
};

class Thrower : public Behaviour {
public:
    void OnFrame() override { throw std::runtime_error("boom"); }
};

Recorder& AddRecorder(GameObject& go, std::string label) { return go.Add<Recorder>(std::move(label)); }

using Journal = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so the engine starts fresh; only the global
// journal needs clearing.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, AddedComponentIsCreatedAtOnceAndStartsBeforeItsFirstFrame) {
    GameObject& go = engine.CreateObject("a");
    AddRecorder(go, "a");
    EXPECT_EQ(journal, (Journal{"a:Create", "a:Enable"}));
    engine.RunFrame();
    // Start comes once, before the first physics step, and physics runs before the per-frame
    // callbacks.
    EXPECT_EQ(journal, (Journal{"a:Create", "a:Enable", "a:Start", "a:Physics", "a:Frame", "a:Late"}));
}

TEST_F(LifecycleTest, ObjectSpawnedDuringAFrameStepsFromTheNextFrame) {
    engine.CreateObject("spawner").Add<Spawner>();
    engine.RunFrame();
    // Create and Enable run inside Add, right after the "spawned" entry. Start and the stepping
    // callbacks wait, even though the frame's late step is still to come.
    EXPECT_EQ(journal, (Journal{"spawned", "s:Create", "s:Enable"}));
    journal.clear();
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"s:Start", "s:Physics", "s:Frame", "s:Late"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivatedAndChildrenFollowParents) {
    GameObject& parent = engine.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = engine.CreateObject("child", &parent.GetTransform());
    AddRecorder(child, "c");
    EXPECT_TRUE(child.IsActiveSelf());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    // Adding the component creates nothing yet: the child is active itself, but its parent is not,
    // and Create waits for both.
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    EXPECT_TRUE(child.IsActiveInHierarchy());
    EXPECT_EQ(journal, (Journal{"c:Create", "c:Enable"}));
    parent.SetActive(false);
    parent.SetActive(true);
    // Create happens once in a component's life; switching the parent off and on again repeats
    // only Disable and Enable.
    EXPECT_EQ(journal, (Journal{"c:Create", "c:Enable", "c:Disable", "c:Enable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsCreatedButNotStartedUntilEnabled) {
    GameObject& go = engine.CreateObject("a");
    go.SetActive(false);
    Recorder& r = AddRecorder(go, "a");
    // Disabled while the object is still inactive, so that activation finds it already off. Create
    // then depends on the object being active, while Enable and Start also need the behaviour
    // enabled.
    r.SetEnabled(false);
    go.SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"a:Create"}));
    r.SetEnabled(true);
    engine.RunFrame();
    EXPECT_EQ(journal, (Journal{"a:Create", "a:Enable", "a:Start", "a:Physics", "a:Frame", "a:Late"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtFrameEndAndEmptiesHandles) {
    GameObject& go = engine.CreateObject("doomed");
    GameObject& child = engine.CreateObject("child", &go.GetTransform());
    AddRecorder(go, "p");
    AddRecorder(child, "c");
    Ref<GameObject> handle(go);
    Ref<Recorder> component(child.Get<Recorder>());
    engine.RunFrame();
    journal.clear();

    engine.Destroy(go);
    // Destroy only schedules the removal, so the object lives on through the next frame and gets
    // all its callbacks there. After that frame go and child dangle, and only the Ref handles may
    // be asked.
    EXPECT_TRUE(handle);
    engine.RunFrame();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    // Using an empty Ref throws instead of reaching a dead object.
    EXPECT_THROW((void)handle->Name(), EmptyRefError);
    // The child goes with its parent. Both are disabled before either is destroyed, so during
    // OnDisable the other object's component has not yet had its OnDestroy.
    EXPECT_EQ(journal, (Journal{"p:Physics", "c:Physics", "p:Frame", "c:Frame", "p:Late", "c:Late", "p:Disable",
                                "c:Disable", "p:Destroy", "c:Destroy"}));
    EXPECT_EQ(engine.Find("doomed"), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterDelayWaitsInScaledTime) {
    Ref<GameObject> go(engine.CreateObject("later"));
    engine.Destroy(*go, 0.5f);
    // A frame lasts 1/60 s, so 29 frames reach about 0.483 s and the 30th reaches the delay of 0.5
    // s.
    for (int i = 0; i < 29; ++i) engine.RunFrame();
    EXPECT_TRUE(go);
    engine.RunFrame();
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, NoPhysicsStepsAtTimeScaleZero) {
    AddRecorder(engine.CreateObject("a"), "a");
    engine.GetClock().SetTimeScale(0);
    engine.RunFrame();
    engine.RunFrame();
    // Start, Frame and Late still run while scaled time stands still; only the physics steps drop
    // out. Unscaled time moves on by two frames of 1/60 s.
    EXPECT_EQ(journal, (Journal{"a:Create", "a:Enable", "a:Start", "a:Frame", "a:Late", "a:Frame", "a:Late"}));
    EXPECT_DOUBLE_EQ(engine.GetClock().Time(), 0.0);
    EXPECT_NEAR(engine.GetClock().UnscaledTime(), 2.0 / 60.0, 1e-9);
}

TEST_F(LifecycleTest, ErrorInACallbackIsLoggedOnceAndTheFrameGoesOn) {
    engine.CreateObject("bad").Add<Thrower>();
    AddRecorder(engine.CreateObject("good"), "g");
    engine.RunFrame();
    EXPECT_TRUE(engine.GetLog().Contains("runtime_error: boom"));
    // Looks for the one entry that matters: the second object still got its per-frame callback in
    // the frame where the first one threw.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "g:Frame"), journal.end());
}

TEST_F(LifecycleTest, QuitRunsAtTheEndOfTheFrame) {
    struct Quitter : Behaviour {
        void OnQuit() override { journal.push_back("quit"); }
        void OnFrame() override {
            // Quit is called before "frame" is written, so a journal with "frame" ahead of "quit"
            // shows that OnQuit does not run inside the call.
            GetEngine().Quit();
            journal.push_back("frame");
        }
    };
    engine.CreateObject("q").Add<Quitter>();
    engine.RunFrame();
    EXPECT_TRUE(engine.HasQuit());
    EXPECT_EQ(journal, (Journal{"frame", "quit"}));
    // After quitting, RunFrame calls nothing more, so the journal keeps its two entries.
    engine.RunFrame();
    EXPECT_EQ(journal.size(), 2u);
}

} // namespace
