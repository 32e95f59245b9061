// The graph model's protocol: the recursion guard, the debug-break check and its continuation,
// the runtime's version check, and publishing to the debug registry.
#include <gtest/gtest.h>

#include "graphs/GraphModel.h"
#include "graphs/lift_module_Component.h"
#include "platform/scripting/DebugRegistry.h"
#include "platform/scripting/ScriptRuntime.h"
#include "tests/graphs/GraphWorld.h"

namespace {

constexpr GraphNode kFirst{1, "First Node", "first-node-id"};
constexpr GraphNode kSecond{2, "Second Node", "second-node-id"};
constexpr GraphNode kEvent{0, "Trigger Events", "event-id"};

/// A graph of two nodes: an event relays the first, which relays the second.
class two_nodes : public GraphModel {
public:
    two_nodes() : GraphModel("two_nodes") {}
    void Start() override {}
    void OnDestroy() override {}

    void Event() {
        ResetGuard();
        if (!PassEvent(kEvent, RelayOf<&two_nodes::Event>)) return;
        ++events;
        Relay_In_1();
    }
    void Relay_In_1() {
        if (!BeginRelay(kFirst, RelayOf<&two_nodes::Relay_In_1>)) return;
        ++firstRuns;
        if (chain) Relay_In_2();
    }
    void Relay_In_2() {
        if (!BeginRelay(kSecond, RelayOf<&two_nodes::Relay_In_2>)) return;
        ++secondRuns;
    }

    bool chain = true;
    int events = 0;
    int firstRuns = 0;
    int secondRuns = 0;
};

class GraphModelTest : public GraphWorld {
protected:
    two_nodes& NewGraph() {
        graph = std::make_unique<two_nodes>();
        graph->SetParent(Object("host"));
        return *graph;
    }
    std::unique_ptr<two_nodes> graph;
};

TEST_F(GraphModelTest, AThousandRelaysRunInAFrameAndThe1001stStopsTheGraphForGood) {
    two_nodes& g = NewGraph();
    g.chain = false;
    g.Update();
    for (int i = 0; i < 1000; ++i) g.Relay_In_1();
    EXPECT_EQ(g.firstRuns, 1000);
    EXPECT_EQ(LogCount("Quorvo: Possible infinite loop"), 0);

    g.Relay_In_1();
    EXPECT_EQ(g.firstRuns, 1000);
    EXPECT_EQ(LogCount("Quorvo: Possible infinite loop detected in Quorvo two_nodes.quorvo at First Node.  If this is "
                       "in error you can change the Maximum Node Recursion in the Preferences Panel and regenerate "
                       "the script."),
              1);

    // Neither the next frame step nor an event resets a tripped guard.
    g.Update();
    g.Event();
    g.Relay_In_1();
    EXPECT_EQ(g.firstRuns, 1000);
    EXPECT_EQ(LogCount("Possible infinite loop"), 3);

    // Another graph is not affected.
    two_nodes other;
    other.SetParent(Object("other host"));
    other.Relay_In_1();
    EXPECT_EQ(other.firstRuns, 1);
}

TEST_F(GraphModelTest, TheGuardRestartsEveryFrameAndEveryEventUntilItReaches1000) {
    two_nodes& g = NewGraph();
    g.chain = false;
    for (int frame = 0; frame < 3; ++frame) {
        g.Update();
        for (int i = 0; i < 999; ++i) g.Relay_In_1();
    }
    g.Event(); // the event's own relay does not count; its chain does
    EXPECT_EQ(g.firstRuns, 2998);
    EXPECT_EQ(LogCount("Possible infinite loop"), 0);

    // A counter that has reached 1000, even without a refused relay, is never reset again.
    g.Update();
    for (int i = 0; i < 1000; ++i) g.Relay_In_1();
    g.Update();
    g.Relay_In_1();
    EXPECT_EQ(g.firstRuns, 3998);
    EXPECT_EQ(LogCount("Possible infinite loop"), 1);
}

TEST_F(GraphModelTest, ABreakpointPausesLosesEventsAndResumesOnlyThePausedRelay) {
    pv::GameObject& registryHost = Object("debugger");
    auto& registry = registryHost.Add<pv::DebugRegistry>();
    registry.breakpoints = {kSecond.id};
    two_nodes& g = NewGraph();

    g.Event();
    EXPECT_EQ(g.firstRuns, 1);
    EXPECT_EQ(g.secondRuns, 0);
    EXPECT_TRUE(g.m_Breakpoint);
    EXPECT_EQ(registry.currentBreakpoint, kSecond.id);
    EXPECT_EQ(LogCount("Quorvo BREAK Node:Second Node ((Time: "), 1);
    EXPECT_EQ(pv::ScriptRuntime::Of(engine).DebugPauseRequests(), 1);

    g.Event(); // lost while paused
    EXPECT_EQ(g.events, 1);

    g.Update(); // the continuation: only the second node runs again, and passes its breakpoint
    EXPECT_EQ(g.firstRuns, 1);
    EXPECT_EQ(g.secondRuns, 1);
    EXPECT_FALSE(g.m_Breakpoint);
    EXPECT_EQ(registry.currentBreakpoint, "");

    g.Event(); // the breakpoint holds again on the next pass
    EXPECT_EQ(g.secondRuns, 1);
    EXPECT_TRUE(g.m_Breakpoint);
}

TEST_F(GraphModelTest, WithoutARegistryEveryCheckPasses) {
    two_nodes& g = NewGraph();
    g.Event();
    g.Event();
    EXPECT_EQ(g.secondRuns, 2);
    EXPECT_EQ(pv::ScriptRuntime::Of(engine).DebugPauseRequests(), 0);
}

TEST_F(GraphModelTest, AnotherRuntimeVersionRefusesTheGraph) {
    pv::ScriptRuntime::Of(engine).versionText = "2.0";
    auto& host = Object("lift").Add<lift_module_Component>();
    EXPECT_EQ(host.GetGraph(), nullptr);
    EXPECT_EQ(LogCount("Quorvo: The generated code is not compatible with your current Quorvo Runtime 2.0"), 1);
    EXPECT_EQ(pv::ScriptRuntime::Of(engine).DebugPauseRequests(), 1);
    Frames(3); // its later steps do nothing
}

TEST_F(GraphModelTest, EachFramePublishesTheVariablesUnderTheFileNameAndTheIdentifier) {
    auto& registry = Object("debugger").Add<pv::DebugRegistry>();
    Object("First Person Controller");
    auto& host = Object("lifts").Add<lift_module_Component>();
    Frames(2);
    const std::string* player = registry.Published("lift_module.quorvo:29");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(*player, "First Person Controller");
    const std::string* byId = registry.Published(host.GetGraph()->local_29.id);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(*byId, "First Person Controller");
    EXPECT_NE(registry.Published("lift_module.quorvo:lift module"), nullptr);
}

} // namespace
