// Peers measured in the same run as our figures: SQLite's own commit of a frame's ten writes (no
// store around it) and a read from a plain hash map, the floor under our store's read.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

double Percentile(std::vector<double>& sorted, double p) {
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

/// One transaction of ten INSERT OR REPLACE into a key-value table, WAL, synchronous NORMAL, with
/// SQLite's automatic checkpoints inside the commits (no worker thread).
void BM_Peer_SqliteTenInserts(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("pv-sqlitepeer-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    sqlite3* db = nullptr;
    sqlite3_open((folder / "peer.sqlite").c_str(), &db);
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "PRAGMA synchronous=NORMAL");
    Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)", -1, &insert, nullptr);
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i) keys.push_back("level_key_" + std::to_string(i));
    std::vector<double> micros;
    int frame = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        Exec(db, "BEGIN");
        for (int w = 0; w < 10; ++w) {
            const std::string& key = keys[static_cast<std::size_t>((frame * 10 + w) % 40)];
            sqlite3_bind_text(insert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(insert, 2, frame);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        Exec(db, "COMMIT");
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        ++frame;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_Peer_SqliteTenInserts)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_Peer_UnorderedMapRead(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    std::vector<std::string> keys;
    const char* const names[] = {"selectedlevel", "CurrentMission", "Locks", "KVRAppRatedOrNot", "GameId"};
    for (int i = 0; i < 200; ++i) {
        keys.push_back(names[i % 5] + std::to_string(i));
        map[keys.back()] = i;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(keys[i])->second);
        if (++i == keys.size()) i = 0;
    }
}
BENCHMARK(BM_Peer_UnorderedMapRead);

} // namespace
