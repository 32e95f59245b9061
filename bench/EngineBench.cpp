// Engine runtime workloads: per-frame dispatch, lookups, spawning and delayed calls.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"

using namespace pv;

namespace {

// Does almost nothing per frame, so the time measured is the engine's dispatch. Fire is bound by
// name because CallLater finds it by that name, and fired lets the benchmark confirm that the
// calls arrived.
class Ticker : public Behaviour {
public:
    void OnFrame() override { ++ticks; }
    void Fire() { ++fired; }
    static void Bind(ClassBuilder<Ticker>& c) { c.Method("Fire", &Ticker::Fire); }
    std::uint64_t ticks = 0;
    std::uint64_t fired = 0;
};

// Gives each template object two references and a plain number, so that spawning has reference
// fields to deal with as well as simple values.
class Linked : public Behaviour {
public:
    Ref<GameObject> other;
    Ref<Transform> muzzle;
    float speed = 1;
    static void Bind(ClassBuilder<Linked>& c) {
        c.Field("other", &Linked::other).Field("muzzle", &Linked::muzzle).Field("speed", &Linked::speed);
    }
};

// Call this before adding a Ticker or Linked. The lookup benchmarks use bare objects and do
// without it.
void RegisterBenchClasses(Engine& engine) {
    engine.Classes().Register<Ticker>("Ticker");
    engine.Classes().Register<Linked>("Linked");
}

// Time per item, for `items` items done in each iteration.
benchmark::Counter TimePerItem(const benchmark::State& state, double items) {
    // kIsRate divides by the elapsed time and kInvert turns the result over. 10 iterations of 1000
    // items in 0.002 s make 5,000,000 items per second, which inverts to 200 ns per item.
    return benchmark::Counter(static_cast<double>(state.iterations()) * items,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One frame with N behaviours that each have a per-frame step; reported per behaviour.
void BM_FrameDispatch(benchmark::State& state) {
    Engine engine;
    RegisterBenchClasses(engine);
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.CreateObject("t" + std::to_string(i)).Add<Ticker>();
    engine.RunFrame(); // first-frame starts
    for (auto _ : state) engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_behaviour"] = TimePerItem(state, n);
}
BENCHMARK(BM_FrameDispatch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void FillTagged(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) {
        GameObject& go = engine.CreateObject("object" + std::to_string(i));
        // The tags repeat every 100 objects, so with n = 1000 each is on 10 objects. "rare" is on
        // a single object made after all the others, which a scan in creation order would reach
        // last.
        go.SetTag("tag" + std::to_string(i % 100));
    }
    engine.CreateObject("needle").SetTag("rare");
}

void BM_FindWithTag(benchmark::State& state) {
    Engine engine;
    FillTagged(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine.FindWithTag("rare"));
}
BENCHMARK(BM_FindWithTag)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_FindByName(benchmark::State& state) {
    Engine engine;
    FillTagged(engine, static_cast<int>(state.range(0)));
    // Picks a name from the middle, "object500" of 1000, which exactly one object has.
    const std::string name = "object" + std::to_string(state.range(0) / 2);
    for (auto _ : state) benchmark::DoNotOptimize(engine.Find(name));
}
BENCHMARK(BM_FindByName)->Arg(1000)->Arg(10000)->Arg(100000);

// A 10-object template (a root with nine children), one behaviour with references on each object.
GameObject& MakeTemplate(Engine& engine) {
    GameObject& root = engine.CreateTemplate("Soldier");
    Linked& top = root.Add<Linked>();
    for (int i = 0; i < 9; ++i) {
        GameObject& part = engine.CreateTemplate("part" + std::to_string(i), &root.GetTransform());
        Linked& l = part.Add<Linked>();
        l.other = &root;
        l.muzzle = &part.GetTransform();
        // Overwritten on each pass, so the root ends up referring to the last part. All references
        // stay inside the template.
        top.other = &part;
    }
    return root;
}

// Pausing and resuming the timer has a cost of its own, which a batch spreads over many spawns.
// One batch makes 256 copies of 10 objects, 2560 in all.
constexpr int kSpawnBatch = 256;

void SpawnBatch(Engine& engine, const GameObject& templ) {
    for (int i = 0; i < kSpawnBatch; ++i) engine.Spawn(templ, {1, 0, 0}, Quat{1, 0, 0, 0});
}

// Requests the destruction of every copy (their children go with them).
void DestroyCopies(Engine& engine) {
    // The template sets no tag, so its copies are found as "Untagged". Any other untagged object
    // without a parent goes too, so use this only in an engine that holds nothing else worth
    // keeping.
    for (GameObject* go : engine.FindAllWithTag("Untagged"))
        if (!go->GetTransform().Parent()) engine.Destroy(*go);
}

void BM_Spawn10ObjectTemplate(benchmark::State& state) {
    Engine engine;
    RegisterBenchClasses(engine);
    GameObject& templ = MakeTemplate(engine);
    for (auto _ : state) {
        SpawnBatch(engine, templ);
        state.PauseTiming();
        DestroyCopies(engine);
        // Carries out the destruction while the timer is paused, so each batch starts without the
        // copies of the one before.
        engine.RunFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSpawnBatch);
    state.counters["ns_per_spawn"] = TimePerItem(state, kSpawnBatch);
}
BENCHMARK(BM_Spawn10ObjectTemplate)->Unit(benchmark::kMicrosecond);

// The other half: destroying those copies, all in one frame; reported per copy.
void BM_Destroy10ObjectCopies(benchmark::State& state) {
    Engine engine;
    RegisterBenchClasses(engine);
    GameObject& templ = MakeTemplate(engine);
    for (auto _ : state) {
        state.PauseTiming();
        SpawnBatch(engine, templ);
        state.ResumeTiming();
        // Finding the copies and running the whole frame are timed along with the destruction
        // itself.
        DestroyCopies(engine);
        engine.RunFrame();
    }
    state.counters["ns_per_copy"] = TimePerItem(state, kSpawnBatch);
}
BENCHMARK(BM_Destroy10ObjectCopies)->Unit(benchmark::kMicrosecond);

// Scheduling and firing delayed calls by name; reported per call.
void BM_DelayedCallScheduleAndFire(benchmark::State& state) {
    Engine engine;
    RegisterBenchClasses(engine);
    Ticker& t = engine.CreateObject("t").Add<Ticker>();
    t.SetEnabled(false); // only the delayed calls run
    // Gets the object's first frame done before the timing starts.
    engine.RunFrame();
    constexpr int kBatch = 1000;
    for (auto _ : state) {
        // With a delay of 0, the calls are due in the frame run just below, so each pass starts
        // with none pending.
        for (int i = 0; i < kBatch; ++i) t.CallLater("Fire", 0);
        engine.RunFrame();
    }
    // Lost or repeated calls would distort the time per call, so any total other than 1000 per
    // iteration is reported as an error.
    if (t.fired != static_cast<std::uint64_t>(state.iterations()) * kBatch) state.SkipWithError("calls went missing");
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["ns_per_call"] = TimePerItem(state, kBatch);
}
BENCHMARK(BM_DelayedCallScheduleAndFire)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {
// Spawning alone, without the destroys: the figure the spawn target is about.
void BM_SpawnOnly(benchmark::State& state) {
    Engine engine;
    RegisterBenchClasses(engine);
    GameObject& templ = MakeTemplate(engine);
    // Nothing is destroyed, so the copies pile up as the loop goes on. One iteration is one spawn,
    // so its time needs no counter.
    for (auto _ : state) engine.Spawn(templ, {1, 0, 0}, Quat{1, 0, 0, 0});
}
// The count is fixed because the scene grows with each iteration: every run ends with 20,000
// copies, or 200,000 objects, instead of a number the library picks from the timing.
BENCHMARK(BM_SpawnOnly)->Iterations(20000);
} // namespace
