// The game's gameplay scene as it is authored (a base file placing 21 level files, which place the
// shared soldier, checkpoint and prisoner files: 25 files) against the same scene written out as
// one file, as it was before placements: read, parse, compose (files only), build and resolve, in
// one run. Figures in bench/README.md.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "app/GameSetup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/CookedScene.h"
#include "platform/engine/scene/SceneComposer.h"
#include "platform/engine/scene/SceneDocument.h"
#include "platform/engine/scene/SceneJson.h"
#include "platform/engine/scene/SceneLoader.h"

using namespace pv;

namespace {

const std::string kRoot = PVGAME_SOURCE_DIR;
const std::string kScene = kRoot + "/scenes/PV_GamePlay.json";

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (static_cast<unsigned char>(c) < 0x20)
            out += fmt::format("\\u{:04x}", c);
        else
            out += c;
    }
    return out + "\"";
}

void Write(SceneJson value, std::string& out) {
    switch (value.GetKind()) {
    case SceneJson::Kind::Null: out += "null"; break;
    case SceneJson::Kind::Bool: out += value.Bool() ? "true" : "false"; break;
    case SceneJson::Kind::Integer:
    case SceneJson::Kind::Unsigned: {
        std::int64_t i = 0;
        value.TryGetInteger(i);
        out += std::to_string(i);
        break;
    }
    case SceneJson::Kind::Float: out += fmt::format("{}", value.Number()); break;
    case SceneJson::Kind::String: out += Quoted(value.String()); break;
    case SceneJson::Kind::Array:
    case SceneJson::Kind::Object: {
        const bool object = value.IsObject();
        out += object ? "{" : "[";
        bool first = true;
        for (SceneJson child : value) {
            if (!first) out += ",\n";
            first = false;
            if (object) out += Quoted(child.Key()) + ": ";
            Write(child, out);
        }
        out += object ? "}" : "]";
        break;
    }
    }
}

// The composed scene as one plain file, the way the scene was kept before it was split.
std::string WriteSingleFile() {
    std::ifstream in(kScene, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    SceneDocument doc;
    std::string error;
    if (!doc.Parse(text.str(), error)) throw std::runtime_error(error);
    SceneComposer composer(kRoot);
    const SceneDocument composed = composer.Compose(std::move(doc), kScene, "scenes/PV_GamePlay.json");
    std::string out;
    Write(composed.Root(), out);
    const std::string path = (std::filesystem::temp_directory_path() / "pvgame_bench_PV_GamePlay_single.json").string();
    std::ofstream(path, std::ios::binary) << out;
    return path;
}

void ParseLoop(benchmark::State& state, const std::string& file) {
    Engine engine;
    app::GameSetup::RegisterClasses(engine);
    engine.Scenes().SetDataFolder(kRoot);
    std::size_t objects = 0;
    for (auto _ : state) {
        std::string error;
        auto scene = SceneLoader::Parse(engine, file, error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            return;
        }
        objects = scene->Roots().size();
        benchmark::DoNotOptimize(scene);
    }
    state.counters["roots"] = static_cast<double>(objects);
}

// Loads after the first find the composition kept (every file unchanged) and only build.
void BM_GameplaySceneFromItsFiles(benchmark::State& state) { ParseLoop(state, kScene); }

// The first load of a process: read the files, parse, compose, build.
void BM_GameplaySceneFromItsFilesFirstLoad(benchmark::State& state) {
    Engine engine;
    app::GameSetup::RegisterClasses(engine);
    engine.Scenes().SetDataFolder(kRoot);
    for (auto _ : state) {
        std::ifstream in(kScene, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto scene = SceneLoader::ParseText(engine, text.str(), kScene, error); // never kept
        if (!scene) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(scene);
    }
}
// The first load of a process that finds the scene cooked by an earlier one: stat the 25 files,
// read the cooked file, check it, build.
void BM_GameplaySceneFirstLoadFromCooked(benchmark::State& state) {
    Engine engine;
    app::GameSetup::RegisterClasses(engine);
    engine.Scenes().SetDataFolder(kRoot);
    const std::string cache = (std::filesystem::temp_directory_path() / "pvgame_bench_cooked").string();
    std::filesystem::remove_all(cache);
    engine.Scenes().SetCacheFolder(cache);
    SceneComposer::ForgetKept();
    std::string error;
    if (!SceneLoader::Parse(engine, kScene, error)) { // composes and cooks
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        SceneComposer::ForgetKept(); // as in a new process
        auto scene = SceneLoader::Parse(engine, kScene, error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(scene);
    }
    if (!CookedScene::Load(engine, kScene)) state.SkipWithError("the cooked file was not used");
    SceneComposer::ForgetKept();
    state.counters["cooked bytes"] =
        static_cast<double>(std::filesystem::file_size(CookedScene::CacheFileOf(cache, kScene)));
}

void BM_GameplaySceneAsOneFile(benchmark::State& state) {
    static const std::string single = WriteSingleFile();
    ParseLoop(state, single);
}

// Reading the placed files and composing them (the part that the single file does not have).
void BM_GameplaySceneComposeOnly(benchmark::State& state) {
    std::ifstream in(kScene, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string top = text.str();
    for (auto _ : state) {
        SceneDocument doc;
        std::string error;
        doc.Parse(top, error);
        SceneComposer composer(kRoot);
        const SceneDocument composed = composer.Compose(std::move(doc), kScene, "scenes/PV_GamePlay.json");
        benchmark::DoNotOptimize(composed);
    }
}
} // namespace

BENCHMARK(BM_GameplaySceneAsOneFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameplaySceneFromItsFiles)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameplaySceneFromItsFilesFirstLoad)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameplaySceneFirstLoadFromCooked)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameplaySceneComposeOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
