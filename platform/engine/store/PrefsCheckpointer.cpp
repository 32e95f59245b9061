#include "platform/engine/store/PrefsCheckpointer.h"

#include <chrono>

#include "platform/engine/store/Sqlite.h"

namespace pv {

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

void PrefsCheckpointer::CatchUp(sqlite3* db) {
    // Passive: copies what it can without waiting for, or blocking, the game's writer. The log only
    // starts again from its beginning after a checkpoint that copied all of it, so go on until one
    // does, or the store closes; but a few passes apart, since each pass meets the writer's commits
    // in the locks the two connections share.
    for (int attempt = 0; attempt < 1000 && !stopping_.load(); ++attempt) {
        int logFrames = 0, copied = 0;
        if (!EnterPass()) return;
        const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
        LeavePass();
        completed_.fetch_add(1, std::memory_order_relaxed);
        if ((rc != SQLITE_OK && rc != SQLITE_BUSY) || copied >= logFrames) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(kMillisecondsBetweenPasses));
    }
}

void PrefsCheckpointer::Run() {
    detail::SqliteDb db;
    std::uint64_t served = 0;
    for (;;) {
        requested_.wait(served, std::memory_order_acquire);
        served = requested_.load(std::memory_order_acquire);
        if (stopping_.load()) return;
        if (!db) {
            if (!EnterPass()) return;
            sqlite3* raw = nullptr;
            int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
            db.reset(raw);
            // A connection finds the log only once it has read the file.
            if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            LeavePass();
            if (rc != SQLITE_OK) {
                db.reset();
                continue; // the store reports its own file problems; try again on the next request
            }
        }
        CatchUp(db.get());
    }
}

} // namespace pv
