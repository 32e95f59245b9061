#include "platform/engine/store/PrefsCheckpointer.h"

#include <chrono>
#include <string>
#include <utility>

namespace pv {

namespace {

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

/// The smallest write there is: the header's user version, set to what it is. It changes no value
/// but is one page in the log.
bool WriteOnePage(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &raw, nullptr) != SQLITE_OK) return false;
    detail::SqliteStatement read(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) return false;
    const std::string set = "PRAGMA user_version = " + std::to_string(sqlite3_column_int(raw, 0));
    read.reset();
    return Exec(db, set.c_str());
}

} // namespace

PrefsCheckpointer::PrefsCheckpointer(std::filesystem::path file) : file_(std::move(file)), worker_([this] { Run(); }) {}

PrefsCheckpointer::~PrefsCheckpointer() {
    stopping_.store(true);
    requested_.fetch_add(1);
    requested_.notify_one();
    worker_.join();
}

void PrefsCheckpointer::Request() noexcept {
    requested_.fetch_add(1, std::memory_order_release);
    requested_.notify_one();
}

bool PrefsCheckpointer::CommitBegins() noexcept {
    // Announce the commit, then look for the worker's write (both sequentially consistent); the
    // worker does the same the other way round, so the two never both go ahead.
    committing_.store(true);
    if (!writing_.load()) return true;
    committing_.store(false);
    return false;
}

void PrefsCheckpointer::CommitBeginsOnceWorkerIsDone() noexcept {
    while (!CommitBegins()) writing_.wait(true);
}

bool PrefsCheckpointer::EnterPass() {
    // Announce the pass first, then look for a commit (both sequentially consistent): a commit
    // that began before the look is waited out here, on the worker, never the other way round.
    for (;;) {
        inPass_.store(true);
        if (!committing_.load()) return true;
        inPass_.store(false);
        if (stopping_.load()) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

void PrefsCheckpointer::Guard(Connections& c) {
    // A read transaction begun while the log holds frames not yet copied reads from the log, and
    // SQLite starts a log again only when no connection reads from it.
    guarded_ = Exec(c.guard.get(), "BEGIN; SELECT count(*) FROM sqlite_schema");
    if (!guarded_ && !sqlite3_get_autocommit(c.guard.get())) Exec(c.guard.get(), "ROLLBACK");
}

void PrefsCheckpointer::Unguard(Connections& c) {
    if (std::exchange(guarded_, false)) Exec(c.guard.get(), "COMMIT");
}

bool PrefsCheckpointer::StartLogAgain(Connections& c, bool afterFullCheckpoint) {
    writing_.store(true);
    bool written = !committing_.load() && Exec(c.writer.get(), "BEGIN IMMEDIATE");
    if (written) {
        // Holding the write lock, no commit of the game can come in between: the guard may go,
        // so that this write finds no reader and starts the log again (flushing its header here).
        Unguard(c);
        written = WriteOnePage(c.writer.get()) && Exec(c.writer.get(), "COMMIT");
        if (!sqlite3_get_autocommit(c.writer.get())) Exec(c.writer.get(), "ROLLBACK");
    }
    writing_.store(false);
    writing_.notify_all();
    if (written) {
        logHoldsUncopiedFrames_ = true; // this page: the guard below reads from the log
        if (framesAfterCommit_ == 1) {
            restarts_.fetch_add(1, std::memory_order_relaxed);
            blockedRestarts_ = 0;
            givingWay_ = false;
        } else if (afterFullCheckpoint && ++blockedRestarts_ >= kBlockedRestartsBeforeGivingWay) {
            givingWay_ = true;
        }
    }
    if (!guarded_ && !givingWay_ && logHoldsUncopiedFrames_) Guard(c);
    return written;
}

void PrefsCheckpointer::CatchUp(Connections& c) {
    // Passive: copies what it can without waiting for, or blocking, the game's writer. The log only
    // starts again from its beginning after a checkpoint that copied all of it, so go on until one
    // does, or the store closes; but a few passes apart, since each pass meets the writer's commits
    // in the locks the two connections share.
    for (int attempt = 0; attempt < 1000 && !stopping_.load(); ++attempt) {
        if (!EnterPass()) return;
        // The guard's snapshot bounds what a checkpoint may copy: move it to the log's end first.
        if (!guarded_ && !givingWay_)
            StartLogAgain(c, false);
        else if (guarded_ && logHoldsUncopiedFrames_) {
            Unguard(c);
            Guard(c);
        }
        int logFrames = 0, copied = 0;
        const int rc =
            sqlite3_wal_checkpoint_v2(c.writer.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
        if (givingWay_ && logFrames < logFramesSeen_) givingWay_ = false; // another process started it again
        logFramesSeen_ = logFrames;
        bool full = rc == SQLITE_OK && copied >= logFrames;
        logHoldsUncopiedFrames_ = !full;
        // A commit of the game that came first has added to the log meanwhile: copy that too.
        if (full && logFrames > 0 && !StartLogAgain(c, true)) full = false, logHoldsUncopiedFrames_ = true;
        LeavePass();
        completed_.fetch_add(1, std::memory_order_relaxed);
        if ((rc != SQLITE_OK && rc != SQLITE_BUSY) || full) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(kMillisecondsBetweenPasses));
    }
}

bool PrefsCheckpointer::Open(Connections& c) {
    if (!EnterPass()) return false;
    const auto open = [&](detail::SqliteDb& db) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        db.reset(raw);
        // A connection finds the log only once it has read the file.
        return rc == SQLITE_OK && Exec(raw, "PRAGMA journal_mode=WAL");
    };
    bool ok = open(c.writer) && open(c.guard);
    if (ok) {
        // The worker's own writes flush no more than the game's do (the checkpoints still flush
        // the log and the file), and it checkpoints only when the store asks.
        ok = Exec(c.writer.get(), "PRAGMA synchronous=NORMAL");
        sqlite3_wal_hook(c.writer.get(), &PrefsCheckpointer::OnWorkerCommitted, this);
    }
    LeavePass();
    if (!ok) c = {};
    return ok;
}

void PrefsCheckpointer::Run() {
    Connections c;
    std::uint64_t served = 0;
    for (;;) {
        requested_.wait(served, std::memory_order_acquire);
        served = requested_.load(std::memory_order_acquire);
        if (stopping_.load()) break;
        // The store reports its own file problems; on failure, try again on the next request.
        if (!c.writer && !Open(c)) continue;
        CatchUp(c);
    }
    Unguard(c);
}

int PrefsCheckpointer::OnWorkerCommitted(void* self, sqlite3*, const char*, int frames) {
    static_cast<PrefsCheckpointer*>(self)->framesAfterCommit_ = frames;
    return SQLITE_OK;
}

} // namespace pv
