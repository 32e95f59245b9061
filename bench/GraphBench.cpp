// Node graphs: the cost of one node relay (the guard, the debug-break check and a small node),
// and of a frame in which a graph relays 1000 times.
#include <benchmark/benchmark.h>

#include <memory>

#include "graphs/GraphModel.h"
#include "graphs/Register.h"
#include "platform/engine/Engine.h"
#include "platform/engine/object/Transform.h"
#include "platform/scripting/Register.h"
#include "platform/scripting/nodes/GetParent.h"

namespace {

constexpr GraphNode kStep{1, pv::GetParent::kTitle, "b5c9a1f0-33f1-4c43-9d55-0e0f5b2bd1a1"};

/// One get-parent node relaying into itself: the shape of every relay of the game's graphs.
class relay_bench : public GraphModel {
public:
    relay_bench() : GraphModel("relay_bench") {}
    void Start() override {}
    void OnDestroy() override {}
    void Relay_In_1() {
        if (!BeginRelay(kStep, RelayOf<&relay_bench::Relay_In_1>)) return;
        node.Target = zone.Read();
        node.In(GetEngine());
        parent.Write(node.Parent);
    }
    ObjectVariable zone{"zone", "zone-id"};
    ObjectVariable parent{"parent", "parent-id"};
    pv::GetParent node;
};

struct Rig {
    pv::Engine engine;
    relay_bench graph;
    Rig() {
        pv::RegisterScriptingClasses(engine.Classes());
        pv::GameObject& floor = engine.CreateObject("floor");
        pv::GameObject& zone = engine.CreateObject("detect_floor", &floor.GetTransform());
        graph.SetParent(engine.CreateObject("host"));
        graph.zone.Write(zone);
    }
};

void BM_NodeRelay(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.graph.relayCallCount = 0;
        rig.graph.Relay_In_1();
        benchmark::DoNotOptimize(rig.graph.parent.value);
    }
    state.counters["relay"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NodeRelay);

void BM_ThousandRelaysInAFrame(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.graph.relayCallCount = 0; // the guard trips at 1000: every frame starts afresh here
        rig.graph.Update();
        for (int i = 0; i < 1000; ++i) rig.graph.Relay_In_1();
        benchmark::DoNotOptimize(rig.graph.parent.value);
    }
}
BENCHMARK(BM_ThousandRelaysInAFrame)->Unit(benchmark::kMicrosecond);

} // namespace
