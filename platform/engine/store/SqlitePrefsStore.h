#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/store/PrefsStore.h"
#include "platform/engine/store/Sqlite.h"

namespace pv {

class Log;
class PrefsCheckpointer;

/// The embedded key-value store: every value in memory, backed by one SQLite file in the user data
/// folder. The writes of a frame are committed in one transaction at the end of that frame (an
/// explicit save commits at once), so a process killed at any moment loses no write of a frame
/// whose commit is done. WAL mode with synchronous NORMAL: a commit appends to the log and flushes
/// nothing. The disk flushes all run on a worker thread: its checkpoints, and the first write into
/// a log started again from its beginning (the flush of the log's header). While the worker holds
/// the commits off for that write (a flush long, once every kCheckpointPages pages or so), a frame's
/// commit does not wait for it: the frame's writes stay in memory, readable, and go with the next
/// frame's commit. An explicit save waits instead.
///
/// Only a file that SQLite has read and found damaged is moved aside (one error line names both
/// files); the game goes on with an empty store. Any other failure to open (a lock held by another
/// process, a full disk, a file it may not read) leaves the file where it is: the values live in
/// memory and the file is opened again at the end of every frame; once it opens, its values fill
/// every key this run has not set, and this run's keys are written. A file that can only be read
/// is loaded, and this run saves nothing until it can be written. No frame waits for another
/// process's lock: a commit that cannot have the file now leaves its values for the next frame.
class SqlitePrefsStore : public EngineService, public PrefsStore {
public:
    /// WAL pages after a commit from which the worker is asked to checkpoint.
    static constexpr int kCheckpointPages = 1024;
    /// How often a commit gives way to the worker's lock before it fails like any busy commit.
    static constexpr int kWorkerYields = 64;
    /// How long the last commit, when the store closes, waits for another process's lock.
    static constexpr int kClosingWaitMilliseconds = 250;

    SqlitePrefsStore(Log& log, std::filesystem::path file);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    void Save() override;
    void OnFrameEnd() override;

    const std::filesystem::path& File() const { return file_; }
    /// True while the file is open for writing; false while the values live in memory only or
    /// the file could only be read (the store tries again at the end of every frame).
    bool IsBackedByFile() const { return state_ == State::Writable; }
    /// True while the file could be opened for reading only: its values are loaded, nothing is saved.
    bool IsReadOnly() const { return state_ == State::ReadOnly; }
    /// Keys written since the last successful commit.
    std::size_t UnsavedCount() const { return dirty_.size(); }
    /// Checkpoints the worker has run (for benchmarks and tests).
    std::uint64_t CheckpointsRun() const;
    /// Times the worker started the log again from its beginning (for benchmarks and tests).
    std::uint64_t LogRestartsByTheWorker() const;
    /// Frame commits that did not start because the worker held the commits off; their writes went
    /// with a later frame's commit (for benchmarks and tests).
    std::uint64_t CommitsPutOff() const { return commitsPutOff_; }

protected:
    void OnChanged(std::string_view key, const PrefValue* value) override;

private:
    enum class State { InMemory, ReadOnly, Writable };
    enum class Access { ReadWrite, ReadOnly, Immutable };
    struct Statements {
        detail::SqliteStatement begin, commit, rollback, upsert, erase;
    };
    /// A connection that has checked and read the whole file, or SQLite's reason why not.
    struct Opening {
        detail::SqliteDb db;
        Statements statements;
        std::vector<detail::PrefsTable::Entry> values;
        int code = 0; ///< the failure's extended result code
        std::string why;
    };

    Opening OpenFile(Access access, int waitMilliseconds) const;
    /// How soon the writes must be in the file: now (an explicit save, closing), or by the end of
    /// this frame or, while the worker holds the commits off, of the next.
    enum class Urgency { Now, MayWaitAFrame };
    void Persist(Urgency urgency);
    void OpenOrRecover(int waitMilliseconds);
    bool OpenForReading(std::string_view why);
    void Adopt(Opening opening, State state);
    void TakeStoredValues(std::vector<detail::PrefsTable::Entry> stored);
    void ReportUnavailable(std::string_view why);
    std::filesystem::path MoveAside();
    void Commit(Urgency urgency);
    bool WriteDirtyKeys();
    void ReportWriteFailure(std::string_view why);
    void Close();
    static int OnBusy(void* self, int attempts);
    static int OnWalCommitted(void* self, sqlite3* db, const char* name, int pages);

    Log& log_;
    std::filesystem::path file_;
    detail::SqliteDb db_;
    Statements statements_;
    std::unique_ptr<PrefsCheckpointer> checkpointer_;
    KeySet dirty_;
    State state_ = State::InMemory;
    bool outageReported_ = false;
    bool writeFailing_ = false;
    std::uint64_t commitsPutOff_ = 0;
};

} // namespace pv
