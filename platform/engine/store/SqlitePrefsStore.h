#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/EngineService.h"
#include "platform/engine/store/PrefsStore.h"
#include "platform/engine/store/Sqlite.h"

namespace pv {

class Log;
class PrefsCheckpointer;

/// The embedded key-value store: every value in memory, backed by one SQLite file in the user data
/// folder. The writes of a frame are committed in one transaction at the end of that frame (an
/// explicit save commits at once), so a process killed at any moment loses no write of a finished
/// frame. WAL mode with synchronous NORMAL; checkpoints run on a worker thread, never in a frame.
///
/// A store file that cannot be read is moved aside (one error line names both files) and the game
/// goes on with an empty store. A write that fails (a full disk) is reported once; the values stay
/// in memory and are written again at the end of every following frame until it works.
class SqlitePrefsStore : public EngineService, public PrefsStore {
public:
    /// WAL pages after a commit from which the worker is asked to checkpoint.
    static constexpr int kCheckpointPages = 256;

    SqlitePrefsStore(Log& log, std::filesystem::path file);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    void Save() override;
    void OnFrameEnd() override;

    const std::filesystem::path& File() const { return file_; }
    /// False when not even a fresh file could be opened: the values then live in memory only.
    bool IsBackedByFile() const { return db_ != nullptr; }
    /// Keys written since the last successful commit.
    std::size_t UnsavedCount() const { return dirty_.size(); }
    /// Checkpoints the worker has run (for benchmarks and tests).
    std::uint64_t CheckpointsRun() const;

protected:
    void OnChanged(std::string_view key, const PrefValue* value) override;

private:
    bool TryOpen(std::string& error, int& code);
    bool PrepareStatements();
    bool LoadValues();
    void OpenOrRecover();
    std::filesystem::path MoveAside();
    void Commit();
    bool WriteDirtyKeys();
    void ReportWriteFailure(std::string_view why);
    void Close();
    static int OnWalCommitted(void* self, sqlite3* db, const char* name, int pages);

    Log& log_;
    std::filesystem::path file_;
    detail::SqliteDb db_;
    detail::SqliteStatement begin_, commit_, rollback_, upsert_, erase_;
    std::unique_ptr<PrefsCheckpointer> checkpointer_;
    KeySet dirty_;
    bool writeFailing_ = false;
};

} // namespace pv
