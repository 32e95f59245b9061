// Scene file loading: a generated scene of N objects, each with a few components holding scalar,
// vector and reference fields (about 540 bytes of JSON per object, 5.4 MB at 10k objects).
// BM_SceneLoad is the whole load (read, parse, build, adopt into the active scene, creation and
// enable); the others split it up, and BM_NlohmannDomParse is the library's own DOM parse of the
// same text, to compare against on any machine. BM_SceneLoadDeepChain loads one long parent chain.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include <sys/resource.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneDocument.h"
#include "platform/engine/scene/SceneLoader.h"

using namespace pv;

namespace {

class BenchHealth : public Behaviour {
public:
    float maxHealth = 100;
    float health = 100;
    int lives = 3;
    bool alive = true;
    void OnEnable() override { health = maxHealth; }
    static void Bind(ClassBuilder<BenchHealth>& c) {
        c.Field("maxHealth", &BenchHealth::maxHealth)
            .Field("health", &BenchHealth::health)
            .Field("lives", &BenchHealth::lives)
            .Field("alive", &BenchHealth::alive);
    }
};

class BenchMover : public Behaviour {
public:
    float speed = 1;
    Vec3 direction{0, 0, 1};
    std::string label;
    Ref<GameObject> target;
    static void Bind(ClassBuilder<BenchMover>& c) {
        c.Field("speed", &BenchMover::speed)
            .Field("direction", &BenchMover::direction)
            .Field("label", &BenchMover::label)
            .Field("target", &BenchMover::target);
    }
};

class BenchFollower : public Behaviour {
public:
    Ref<BenchHealth> leader;
    Vec3 offset{0, 0, 0};
    Color tint;
    std::vector<Ref<GameObject>> waypoints;
    static void Bind(ClassBuilder<BenchFollower>& c) {
        c.Field("leader", &BenchFollower::leader)
            .Field("offset", &BenchFollower::offset)
            .Field("tint", &BenchFollower::tint)
            .Field("waypoints", &BenchFollower::waypoints);
    }
};

void RegisterBenchClasses(Engine& engine) {
    engine.Classes().Register<BenchHealth>("BenchHealth");
    engine.Classes().Register<BenchMover>("BenchMover");
    engine.Classes().Register<BenchFollower>("BenchFollower");
}

// Groups of ten: a root and nine children; references reach anywhere in the scene, or, for a
// local scene, objects at most 50 places away in the file (as authored scenes mostly do).
std::string GenerateScene(int objects, bool local = false) {
    std::mt19937 random(42);
    int i = 0;
    auto any = [&] {
        if (!local) return static_cast<int>(random() % static_cast<unsigned>(objects));
        const int near = i + static_cast<int>(random() % 101) - 50;
        return std::clamp(near, 0, objects - 1);
    };
    auto coordinate = [&] { return static_cast<int>(random() % 20000) / 100.0 - 100.0; };
    std::string text = "{\"objects\":[\n";
    for (; i < objects; ++i) {
        const std::string parent = i % 10 ? fmt::format("\"parent\":\"o{}\",", i - i % 10) : "";
        text += fmt::format(
            R"({{"id":"o{0}","name":"Object{0}","tag":"{1}","layer":{2},"active":true,{3})"
            R"("transform":{{"position":[{4},{5},{6}],"rotation":[0,{7},0],"scale":[1,1,1]}},"components":[)"
            R"({{"type":"BenchMover","fields":{{"speed":{8},"direction":[0.5,0.25,1.0],"label":"mover {0}","target":{{"ref":"o{9}"}}}}}},)"
            R"({{"type":"BenchHealth","id":"h{0}","fields":{{"maxHealth":100.0,"health":75.5,"lives":3,"alive":true}}}},)"
            R"({{"type":"BenchFollower","fields":{{"leader":{{"ref":"h{10}"}},"offset":[1.0,2.0,3.0],"tint":[1,0.5,0.25,1],"waypoints":[{{"ref":"o{11}"}},{{"ref":"o{12}"}}]}}}}]}}{13})"
            "\n",
            i, i % 3 ? "Untagged" : "enemy", i % 4, parent, coordinate(), coordinate(), coordinate(), random() % 360,
            random() % 10, any(), any(), any(), any(), i + 1 < objects ? "," : "");
    }
    text += "],\"templates\":[]}\n";
    return text;
}

struct SceneFile {
    std::string path;
    std::string text;
};

const SceneFile& FileFor(int objects, bool local = false) {
    static std::map<std::pair<int, bool>, SceneFile> files;
    auto [it, added] = files.try_emplace({objects, local});
    if (added) {
        it->second.text = GenerateScene(objects, local);
        it->second.path = (std::filesystem::temp_directory_path() /
                           fmt::format("pv-bench-scene-{}{}.json", objects, local ? "-local" : ""))
                              .string();
        std::ofstream(it->second.path, std::ios::binary) << it->second.text;
    }
    return it->second;
}

void Report(benchmark::State& state, const SceneFile& file) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.text.size()));
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["MB"] = static_cast<double>(file.text.size()) / 1e6;
}

long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The whole load into the active scene, as a scene manager load does it; the engine is made and
// torn down outside the timing. A load that meets memory the system has not given the process
// yet pays a page fault per 4 KB (page_faults, per load).
void LoadScene(benchmark::State& state, const SceneFile& file) {
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        RegisterBenchClasses(*engine);
        std::string error;
        const long faultsBefore = PageFaults();
        state.ResumeTiming();
        if (!engine->Scenes().LoadFileNow(file.path, error)) state.SkipWithError(error.c_str());
        state.PauseTiming();
        faults += PageFaults() - faultsBefore;
        engine.reset();
        state.ResumeTiming();
    }
    Report(state, file);
    state.counters["page_faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SceneLoad(benchmark::State& state) { LoadScene(state, FileFor(static_cast<int>(state.range(0)))); }

// The same scenes with local references.
void BM_SceneLoadLocalRefs(benchmark::State& state) {
    LoadScene(state, FileFor(static_cast<int>(state.range(0)), true));
}

// Parsing and building the unattached scene, without bringing it to life.
void BM_SceneParseAndBuild(benchmark::State& state) {
    const SceneFile& file = FileFor(static_cast<int>(state.range(0)));
    Engine engine;
    RegisterBenchClasses(engine);
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<Scene> scene = SceneLoader::ParseText(engine, file.text, file.path, error);
        if (!scene) state.SkipWithError(error.c_str());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    Report(state, file);
}

// The JSON alone, into the loader's flat document.
void BM_SceneDocumentParse(benchmark::State& state) {
    const SceneFile& file = FileFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The text goes into a buffer as the loader reads a file (one kept from the last document).
        SceneDocument doc;
        std::string text = SceneDocument::TextBuffer(file.text.size());
        file.text.copy(text.data(), text.size());
        std::string error;
        if (!doc.Parse(std::move(text), error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(doc);
    }
    Report(state, file);
}

// The library's DOM parse of the same text (the yardstick; freeing the DOM is not timed).
void BM_NlohmannDomParse(benchmark::State& state) {
    const SceneFile& file = FileFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(file.text);
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        doc = nullptr;
        state.ResumeTiming();
    }
    Report(state, file);
}

// A single parent chain, listed parents first (range 1 = 0) or children first (1): the load and
// activation should take the same time per object at any depth.
std::string GenerateChain(int depth, bool childrenFirst) {
    std::string text = "{\"objects\":[\n";
    for (int n = 0; n < depth; ++n) {
        const int i = childrenFirst ? depth - 1 - n : n;
        const std::string parent = i ? fmt::format(R"("parent":"o{}",)", i - 1) : "";
        text += fmt::format(R"({{"id":"o{}",{}"transform":{{"position":[0,1,0]}}}}{})", i, parent,
                            n + 1 < depth ? ",\n" : "\n");
    }
    return text + "]}\n";
}

void BM_SceneLoadDeepChain(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const bool childrenFirst = state.range(1) != 0;
    SceneFile file{(std::filesystem::temp_directory_path() /
                    fmt::format("pv-bench-chain-{}-{}.json", depth, childrenFirst ? "up" : "down"))
                       .string(),
                   GenerateChain(depth, childrenFirst)};
    std::ofstream(file.path, std::ios::binary) << file.text;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        std::string error;
        state.ResumeTiming();
        if (!engine->Scenes().LoadFileNow(file.path, error)) state.SkipWithError(error.c_str());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(file.path);
    Report(state, file);
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * depth,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_SceneLoadDeepChain)
    ->ArgsProduct({{10000, 50000, 200000}, {0, 1}})
    ->ArgNames({"depth", "childrenFirst"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoad)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoadLocalRefs)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneParseAndBuild)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneDocumentParse)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannDomParse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
