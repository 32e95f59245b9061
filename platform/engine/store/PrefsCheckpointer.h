#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <thread>

struct sqlite3;

namespace pv {

/// Runs the store's WAL checkpoints on a worker thread with a connection of its own, so that no
/// frame ever waits for one. The worker touches nothing but the store file; asking for a
/// checkpoint never blocks the caller. A pass starts only while no commit of the store runs, so
/// that the two connections meet in SQLite's shared locks as little as possible.
class PrefsCheckpointer {
public:
    /// The pause after a pass that could not copy the whole log (the writer went on meanwhile).
    static constexpr int kMillisecondsBetweenPasses = 5;

    explicit PrefsCheckpointer(std::filesystem::path file);
    ~PrefsCheckpointer();
    PrefsCheckpointer(const PrefsCheckpointer&) = delete;
    PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

    /// Asks for a passive checkpoint; requests made while one runs are served by the next one.
    void Request() noexcept;
    /// Checkpoint passes run so far (whether or not each could copy the whole log back).
    std::uint64_t Completed() const noexcept { return completed_.load(std::memory_order_relaxed); }

    /// The store's commit begins or ends: no pass starts in between. Neither call ever waits.
    void CommitBegins() noexcept { committing_.store(true); }
    void CommitEnds() noexcept { committing_.store(false); }
    /// True while the worker's connection is inside SQLite (and may hold one of the log's locks).
    bool InPass() const noexcept { return inPass_.load(); }

private:
    void Run();
    void CatchUp(sqlite3* db);
    bool EnterPass();
    void LeavePass() noexcept { inPass_.store(false); }

    std::filesystem::path file_;
    std::atomic<std::uint64_t> requested_{0};
    std::atomic<std::uint64_t> completed_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> committing_{false};
    std::atomic<bool> inPass_{false};
    std::thread worker_; // last: started once everything above exists
};

} // namespace pv
