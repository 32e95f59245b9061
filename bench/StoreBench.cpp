// The key-value store: a frame's commit of ten writes (median, 99th percentile and the slowest
// frame, while the worker checkpoints the log), and a read from memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/store/SqlitePrefsStore.h"

using namespace pv;

namespace {

/// A store file of its own in the temporary folder, removed afterwards.
struct BenchStore {
    explicit BenchStore(const char* label)
        : folder(std::filesystem::temp_directory_path() /
                 (std::string("pv-storebench-") + label + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder);
        store = std::make_unique<SqlitePrefsStore>(log, folder / "prefs.sqlite");
    }
    ~BenchStore() {
        store.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    Log log;
    std::unique_ptr<SqlitePrefsStore> store;
};

/// The calling thread's context switches so far: voluntary ones (it blocked: a lock, a sleep, the
/// disk) and involuntary ones (the scheduler gave its processor to another thread).
struct Switches {
    long voluntary = 0, involuntary = 0;
    static Switches Now() {
        rusage usage{};
        ::getrusage(RUSAGE_THREAD, &usage);
        return {usage.ru_nvcsw, usage.ru_nivcsw};
    }
};

double Percentile(std::vector<double>& sorted, double p) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

/// Each iteration is one frame: ten writes, then the frame-end commit. `valueBytes` > 0 writes
/// texts of that size instead of ints, so the log fills and the worker checkpoints meanwhile.
/// `pace` > 0 starts a frame only every `pace` (the time between frames is not measured), as a
/// game's frames come; otherwise the frames follow each other at once, the hardest case.
void RunFrames(benchmark::State& state, const char* label, std::size_t valueBytes,
               std::chrono::microseconds pace = {}) {
    BenchStore bench(label);
    SqlitePrefsStore& store = *bench.store;
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i) keys.push_back("level_key_" + std::to_string(i));
    std::string text(valueBytes, 't');
    std::vector<double> micros;
    micros.reserve(1 << 20);
    // A slow frame either blocked in the store (a voluntary switch) or lost its processor to the
    // machine's other work; only the first is the store's to mend.
    int blockedFrames = 0, slowBlockedFrames = 0, slowPreemptedFrames = 0;
    double slowestBlocked = 0;
    bool pending = false;
    std::chrono::steady_clock::time_point pendingSince{};
    double longestPending = 0;
    int frame = 0;
    auto nextFrame = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (pace.count() > 0) {
            state.PauseTiming();
            std::this_thread::sleep_until(nextFrame += pace);
            state.ResumeTiming();
        }
        const Switches before = Switches::Now();
        const auto begin = std::chrono::steady_clock::now();
        for (int w = 0; w < 10; ++w) {
            const std::string& key = keys[static_cast<std::size_t>((frame * 10 + w) % 40)];
            if (valueBytes) {
                text.replace(0, 8, std::to_string(10000000 + frame)); // a new value: unchanged ones write nothing
                store.SetString(key, text);
            } else
                store.SetInt(key, frame);
        }
        store.OnFrameEnd();
        const auto end = std::chrono::steady_clock::now();
        const Switches after = Switches::Now();
        const double us = std::chrono::duration<double, std::micro>(end - begin).count();
        micros.push_back(us);
        // Writes the worker's hold put off are in memory only until a later frame commits them.
        if (store.UnsavedCount() > 0 && !pending) pending = true, pendingSince = end;
        if (store.UnsavedCount() == 0 && pending) {
            longestPending =
                std::max(longestPending, std::chrono::duration<double, std::micro>(end - pendingSince).count());
            pending = false;
        }
        const bool blocked = after.voluntary != before.voluntary;
        blockedFrames += blocked;
        if (blocked) slowestBlocked = std::max(slowestBlocked, us);
        if (us > 1000) ++(blocked ? slowBlockedFrames : slowPreemptedFrames);
        ++frame;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = micros.back();
    state.counters["frames_over_1ms"] =
        static_cast<double>(std::count_if(micros.begin(), micros.end(), [](double us) { return us > 1000; }));
    state.counters["blocked_frames"] = blockedFrames;
    state.counters["over_1ms_blocked"] = slowBlockedFrames;
    state.counters["over_1ms_preempted"] = slowPreemptedFrames;
    state.counters["max_blocked_us"] = slowestBlocked;
    state.counters["checkpoints"] = static_cast<double>(store.CheckpointsRun());
    // The worker's own starts of the log (each flushes its header), and the frames that met one
    // and left their writes to the next frame.
    state.counters["worker_log_restarts"] = static_cast<double>(store.LogRestartsByTheWorker());
    state.counters["commits_put_off"] = static_cast<double>(store.CommitsPutOff());
    state.counters["longest_put_off_us"] = longestPending;
    // How far the log grew: it only stays small while it keeps starting again.
    std::error_code ec;
    state.counters["log_kb"] =
        static_cast<double>(std::filesystem::file_size(bench.folder / "prefs.sqlite-wal", ec)) / 1024;
    if (!bench.log.Lines().empty()) state.SkipWithError(bench.log.Lines()[0].text.c_str());
}

void BM_StoreFrameOfTenIntWrites(benchmark::State& state) { RunFrames(state, "ints", 0); }
BENCHMARK(BM_StoreFrameOfTenIntWrites)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Frames a millisecond apart (a game's are 16.7 ms apart): the worker's passes fall between commits.
void BM_StoreFrameOfTenIntWritesAtFramePace(benchmark::State& state) {
    RunFrames(state, "paced", 0, std::chrono::milliseconds(1));
}
BENCHMARK(BM_StoreFrameOfTenIntWritesAtFramePace)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// 256-byte texts: the log fills about ten times faster than with ints, so the worker checkpoints
// all along; the slowest frame shows whether a commit ever waits for it.
void BM_StoreFrameOfTenTextWritesWhileCheckpointing(benchmark::State& state) { RunFrames(state, "texts", 256); }
BENCHMARK(BM_StoreFrameOfTenTextWritesWhileCheckpointing)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_StoreReadInt(benchmark::State& state) {
    BenchStore bench("read");
    SqlitePrefsStore& store = *bench.store;
    std::vector<std::string> keys;
    const char* const names[] = {"selectedlevel", "CurrentMission", "Locks", "KVRAppRatedOrNot", "GameId"};
    for (int i = 0; i < 200; ++i) {
        keys.push_back(names[i % 5] + std::to_string(i)); // the game's key shapes
        store.SetInt(keys.back(), i);
    }
    store.Save();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[i], -1));
        if (++i == keys.size()) i = 0;
    }
}
BENCHMARK(BM_StoreReadInt);

} // namespace
