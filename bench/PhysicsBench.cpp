// Physics workloads: one physics step of a busy scene (falling, landing and resting bodies with
// triggers among them), and ray casts.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Register.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

using namespace pv;

namespace {

/// Counts trigger callbacks, so that the contacts are really delivered to behaviours.
class TriggerCounter : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { ++count; }
    void OnTriggerStay(Collider&) override { ++count; }
    void OnTriggerExit(Collider&) override { ++count; }
    std::uint64_t count = 0;
};

struct BusyScene {
    static constexpr int kBodies = 200;
    static constexpr int kTriggers = 50;

    explicit BusyScene(Engine& engine) : world(InstallPhysics(engine)) {
        GameObject& ground = engine.CreateObject("ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.Add<BoxCollider>().size = {60, 1, 60};
        for (int i = 0; i < kBodies; ++i) {
            GameObject& go = engine.CreateObject("body");
            start.push_back(StartOf(i));
            go.GetTransform().SetPosition(start.back());
            go.Add<SphereCollider>().radius = 0.4f;
            bodies.push_back(&go.Add<Rigidbody>());
        }
        for (int i = 0; i < kTriggers; ++i) {
            GameObject& go = engine.CreateObject("zone");
            go.GetTransform().SetPosition({(i % 10) * 3.0f - 15, 1, (i / 10) * 6.0f - 15});
            auto& box = go.Add<BoxCollider>();
            box.size = {2, 2, 2};
            box.SetTrigger(true);
            counters.push_back(&go.Add<TriggerCounter>());
        }
    }
    static Vec3 StartOf(int i) { return {(i % 20) * 1.5f - 15, 2.0f + (i / 20) * 1.0f, (i / 20 % 10) * 3.0f - 15}; }
    /// Puts every body back in the air, so that the run keeps falling, landing and resting.
    void Reset() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->GetTransform().SetPosition(start[i]);
            bodies[i]->SetVelocity({0, 0, 0});
        }
    }
    PhysicsWorld& world;
    std::vector<Rigidbody*> bodies;
    std::vector<Vec3> start;
    std::vector<TriggerCounter*> counters;
};

// One physics step with 200 dynamic bodies and 50 triggers: sync, Bullet's step, write-back, contacts.
void BM_PhysicsStep(benchmark::State& state) {
    Engine engine;
    BusyScene scene(engine);
    const float step = engine.GetClock().FixedDeltaTime();
    int stepsSinceReset = 0;
    for (auto _ : state) {
        if (++stepsSinceReset == 240) { // every 4 s of simulated time
            state.PauseTiming();
            scene.Reset();
            stepsSinceReset = 0;
            state.ResumeTiming();
        }
        scene.world.OnPhysicsStep(step);
    }
    std::uint64_t callbacks = 0;
    for (const TriggerCounter* c : scene.counters) callbacks += c->count;
    state.counters["trigger_callbacks_per_step"] =
        benchmark::Counter(static_cast<double>(callbacks) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// A ray cast through the same scene.
void BM_Raycast(benchmark::State& state) {
    Engine engine;
    BusyScene scene(engine);
    for (int i = 0; i < 120; ++i) scene.world.OnPhysicsStep(engine.GetClock().FixedDeltaTime());
    RaycastHit hit;
    float x = -15;
    for (auto _ : state) {
        x = x > 15 ? -15 : x + 0.37f;
        benchmark::DoNotOptimize(scene.world.Raycast({x, 10, -15}, {0, -1, 0.3f}, 100, hit));
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

} // namespace
