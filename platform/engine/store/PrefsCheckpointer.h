#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>

#include "platform/engine/store/Sqlite.h"

namespace pv {

/// Runs the store's WAL checkpoints on a worker thread with connections of its own, so that no
/// frame ever waits for one, and starts the log again from its beginning itself once a checkpoint
/// has copied all of it. That first write into a fresh log is where SQLite flushes the log's header
/// to the disk (its guard against a power cut mixing the old log with the new); made by the worker,
/// the flush never falls in a frame's commit. To keep the game's commits from making that first
/// write, the worker holds a read transaction on the log (its guard) all the while: SQLite starts a
/// log again only when no connection reads from it. For the restart itself the worker holds the
/// game's commits off (they do not wait: the store keeps their writes for the next frame) once a
/// pass run right after a commit has copied the whole log with no commit meanwhile: it lets the
/// guard go and writes one page, which costs the hold one flush.
///
/// The worker touches nothing but the store file. Asking for a checkpoint never blocks the caller;
/// a pass starts only while no commit of the store runs, so that the connections meet in SQLite's
/// shared locks as little as possible.
class PrefsCheckpointer {
public:
    /// The pause after a pass that could not copy the whole log (the writer went on meanwhile).
    static constexpr int kMillisecondsBetweenPasses = 5;
    /// Restarts in a row that another reader (another process) kept from happening, after which
    /// the worker lets its guard go until the log has started again: two processes on one store
    /// would otherwise keep each other's log from ever starting again.
    static constexpr int kBlockedRestartsBeforeGivingWay = 3;
    /// At most this many pages (1 MB) written by the game during a pass that copied the rest, the worker
    /// holds the game's commits off to copy them and start the log again: a short hold.
    static constexpr int kFramesLeftForAHold = 256;
    /// Passes run one after the other, without the pause, while each copies the whole log but the
    /// game wrote more than that meanwhile.
    static constexpr int kPassesAtOnce = 3;
    /// Passes, each right after a commit of the game, that may find the game wrote during them
    /// before the worker holds the commits off for the copy of those pages too.
    static constexpr int kTriesForNothingLeft = 4;
    /// The shortest time from one hold of the game's commits to the next: a game that writes all
    /// the time has them held off (a few milliseconds each) at most this often.
    static constexpr int kMillisecondsBetweenHolds = 250;
    /// The log's length in pages (64 MB) from which the worker does so whatever the game wrote
    /// during the pass (a game that never stops writing).
    static constexpr int kLogFramesBeforeHolding = 16384;
    /// How long the worker waits for a commit of the game to end before its next pass.
    static constexpr int kLongestWaitForACommit = 20;

    explicit PrefsCheckpointer(std::filesystem::path file);
    ~PrefsCheckpointer();
    PrefsCheckpointer(const PrefsCheckpointer&) = delete;
    PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

    /// Asks for a passive checkpoint; requests made while one runs are served by the next one.
    void Request() noexcept;
    /// The log's length in pages after a commit (SQLite's WAL hook tells it).
    void LogIsNow(int frames) noexcept { logFramesNow_.store(frames, std::memory_order_relaxed); }
    /// Checkpoint passes run so far (whether or not each could copy the whole log back).
    std::uint64_t Completed() const noexcept { return completed_.load(std::memory_order_relaxed); }
    /// Times the worker has started the log again from its beginning (with the header's flush).
    std::uint64_t Restarts() const noexcept { return restarts_.load(std::memory_order_relaxed); }

    /// The store's commit would begin: true when it may. False while the worker holds the commits
    /// off to start the log again (a checkpoint of the last few pages and a flush): the commit does
    /// not start, and the store keeps its writes for the next frame. Never waits.
    bool CommitBegins() noexcept;
    /// The same for a commit that must not be put off (an explicit save, the last one): waits for
    /// the worker's hold to end (a few milliseconds, the time of its flushes).
    void CommitBeginsOnceWorkerIsDone() noexcept;
    void CommitEnds() noexcept {
        committing_.store(false);
        commitsEnded_.fetch_add(1);
    }
    /// True while the worker's connection is inside SQLite (and may hold one of the log's locks).
    bool InPass() const noexcept { return inPass_.load(); }

private:
    /// The worker's connections: one writes and checkpoints, one only holds the guard.
    struct Connections {
        detail::SqliteDb writer, guard;
    };

    /// How an attempt to start the log again went: done; not now (a commit was running, or another
    /// process writes); blocked (another process reads the log or writes to it meanwhile).
    enum class Restart { Done, NotNow, Blocked };

    void Run();
    bool Open(Connections& c);
    void CatchUp(Connections& c);
    void WaitForACommitToEnd();
    Restart StartLogAgain(Connections& c);
    void Guard(Connections& c);
    void Unguard(Connections& c);
    bool EnterPass();
    void LeavePass() noexcept { inPass_.store(false); }
    static int OnWorkerCommitted(void* self, sqlite3* db, const char* name, int frames);

    std::filesystem::path file_;
    std::atomic<std::uint64_t> requested_{0};
    std::atomic<std::uint64_t> completed_{0};
    std::atomic<std::uint64_t> restarts_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> committing_{false};
    std::atomic<bool> inPass_{false};
    std::atomic<bool> writing_{false};
    std::atomic<std::uint64_t> commitsEnded_{0};
    std::atomic<int> logFramesNow_{0};
    // The worker's own state, touched by its thread only.
    bool guarded_ = false;
    bool logHoldsUncopiedFrames_ = true; // a checkpoint is asked for once the log has grown
    bool givingWay_ = false;
    int blockedRestarts_ = 0;
    int logFramesSeen_ = 0;
    int framesAfterCommit_ = 0;
    std::chrono::steady_clock::time_point lastHold_{};
    std::thread worker_; // last: started once everything above exists
};

} // namespace pv
