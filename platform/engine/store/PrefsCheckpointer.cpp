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

void PrefsCheckpointer::WaitForACommitToEnd() {
    // At a game's pace the next commit is a frame away: a pass that starts now fits in the gap.
    const std::uint64_t seen = commitsEnded_.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestWaitForACommit);
    while (commitsEnded_.load() == seen && !stopping_.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

PrefsCheckpointer::Restart PrefsCheckpointer::StartLogAgain(Connections& c) {
    if (stopping_.load()) return Restart::NotNow; // the store closes: its last connection checkpoints
    // From here no commit of the game starts; one that began first is let finish (tens of
    // microseconds, and it never waits for the worker, which holds no lock of the log meanwhile).
    writing_.store(true);
    while (committing_.load()) std::this_thread::yield();
    // Copy what the game added since the last pass, then make the first write into the fresh log,
    // which flushes its header here. The guard goes first, so that the write finds no reader in
    // the log.
    Unguard(c);
    Restart outcome = Restart::Blocked;
    bool wrote = false;
    int logFrames = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(c.writer.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    const bool full = rc == SQLITE_OK && copied >= logFrames;
    if (full && !Exec(c.writer.get(), "BEGIN IMMEDIATE")) {
        outcome = Restart::NotNow; // another process writes
    } else if (full) {
        wrote = WriteOnePage(c.writer.get()) && Exec(c.writer.get(), "COMMIT");
        if (!sqlite3_get_autocommit(c.writer.get())) Exec(c.writer.get(), "ROLLBACK");
        if (wrote && framesAfterCommit_ == 1) outcome = Restart::Done;
    }
    writing_.store(false);
    writing_.notify_all();
    if (outcome == Restart::Done) {
        restarts_.fetch_add(1, std::memory_order_relaxed);
        blockedRestarts_ = 0;
        givingWay_ = false;
    } else if (outcome == Restart::Blocked && ++blockedRestarts_ >= kBlockedRestartsBeforeGivingWay) {
        givingWay_ = true; // another process reads the log (its own guard, most likely)
    }
    // The guard reads from the log only where it holds a frame not yet copied: this write's page,
    // or what the checkpoint could not copy.
    logHoldsUncopiedFrames_ = wrote || !full;
    if (!givingWay_ && logHoldsUncopiedFrames_) Guard(c);
    return outcome;
}

void PrefsCheckpointer::CatchUp(Connections& c) {
    // Passive: copies what it can without waiting for, or blocking, the game's writer. The log only
    // starts again from its beginning after a checkpoint that copied all of it. Once a pass has,
    // the next runs right after a commit of the game, in the gap before the following one; if no
    // commit came during it either, the worker holds the game's commits off for one flush only,
    // the fresh log's header (a short pass later, or past kLogFramesBeforeHolding, also for the
    // copy of what came meanwhile and its two flushes). Otherwise passes come a few milliseconds
    // apart, since each meets the writer's commits in the locks the connections share.
    int passesAtOnce = 0, triesForNothingLeft = 0;
    for (int pass = 0; pass < 1000 && !stopping_.load(); ++pass) {
        if (!EnterPass()) return;
        // The guard's snapshot bounds what a checkpoint may copy: move it to the log's end first.
        if (!givingWay_ && (logHoldsUncopiedFrames_ || !guarded_)) {
            Unguard(c);
            Guard(c);
        }
        int logFrames = 0, copied = 0;
        const int rc =
            sqlite3_wal_checkpoint_v2(c.writer.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
        if (givingWay_ && logFrames < logFramesSeen_) givingWay_ = false; // another process started it again
        logFramesSeen_ = logFrames;
        const bool full = rc == SQLITE_OK && copied >= logFrames;
        logHoldsUncopiedFrames_ = !full;
        const int left = logFramesNow_.load() - copied; // what the game wrote during the pass
        const auto sinceLastHold = std::chrono::steady_clock::now() - lastHold_;
        const bool mayHold = sinceLastHold >= std::chrono::milliseconds(kMillisecondsBetweenHolds);
        const bool littleLeft = full && left <= kFramesLeftForAHold;
        const bool shortHold = littleLeft && (left <= 0 || triesForNothingLeft >= kTriesForNothingLeft);
        Restart restart = Restart::NotNow;
        if (rc == SQLITE_OK && logFrames > 0 && ((shortHold && mayHold) || logFrames >= kLogFramesBeforeHolding)) {
            restart = StartLogAgain(c);
            lastHold_ = std::chrono::steady_clock::now();
        }
        LeavePass();
        completed_.fetch_add(1, std::memory_order_relaxed);
        if ((rc != SQLITE_OK && rc != SQLITE_BUSY) || restart != Restart::NotNow) return;
        if (littleLeft && !mayHold) {
            // A game that writes all the time: its commits are held off no more often than this.
            std::this_thread::sleep_for(std::chrono::milliseconds(kMillisecondsBetweenHolds) - sinceLastHold);
        } else if (littleLeft) {
            ++triesForNothingLeft;
            WaitForACommitToEnd();
        } else if (full && ++passesAtOnce <= kPassesAtOnce) {
            // The game wrote more than a hold should copy: the next pass, at once, has less to
            // copy and takes less time, so it leaves less behind.
        } else {
            passesAtOnce = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(kMillisecondsBetweenPasses));
        }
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
    auto* checkpointer = static_cast<PrefsCheckpointer*>(self);
    checkpointer->framesAfterCommit_ = frames;
    checkpointer->LogIsNow(frames);
    return SQLITE_OK;
}

} // namespace pv
