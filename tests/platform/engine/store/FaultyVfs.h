#pragma once
#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace pv::test {

/// A SQLite VFS wrapping the default one that fails what a test asks for, the way a full disk, a
/// file the game may not read or a read-only folder would: the tests run as root, whom file
/// permissions do not stop. It is the default VFS while it lives, so every connection opened
/// meanwhile goes through it; those connections must be closed before it goes.
class FaultyVfs {
public:
    FaultyVfs() : real_(sqlite3_vfs_find(nullptr)) {
        vfs_.iVersion = 2;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.mxPathname = real_->mxPathname;
        vfs_.zName = "pv-faulty";
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int sync) { return Real(v)->xDelete(Real(v), name, sync); };
        vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
            return Real(v)->xAccess(Real(v), name, flags, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return Real(v)->xFullPathname(Real(v), name, n, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs* v, const char* name) { return Real(v)->xDlOpen(Real(v), name); };
        vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) { Real(v)->xDlError(Real(v), n, out); };
        vfs_.xDlSym = [](sqlite3_vfs* v, void* lib, const char* name) { return Real(v)->xDlSym(Real(v), lib, name); };
        vfs_.xDlClose = [](sqlite3_vfs* v, void* lib) { Real(v)->xDlClose(Real(v), lib); };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return Real(v)->xRandomness(Real(v), n, out); };
        vfs_.xSleep = [](sqlite3_vfs* v, int micro) {
            Self(v)->sleeps_.fetch_add(1);
            return Real(v)->xSleep(Real(v), micro);
        };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* out) { return Real(v)->xCurrentTime(Real(v), out); };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) { return Real(v)->xGetLastError(Real(v), n, out); };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
            return Real(v)->xCurrentTimeInt64(Real(v), out);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    /// Opening the database file itself fails with the code (SQLITE_CANTOPEN: no read permission,
    /// too many open files).
    void FailOpeningTheFile(int code) { openMain_ = code; }
    /// Creating or opening the write-ahead log fails with the code (a read-only folder:
    /// SQLITE_READONLY_DIRECTORY), and so does mapping its shared-memory index.
    void FailOpeningTheLog(int code) { openLog_ = code, mapIndex_ = code; }
    /// A full disk: every write fails with SQLITE_FULL, and growing the log's index with the
    /// "disk I/O error" SQLite gives when it cannot.
    void FillTheDisk() { write_ = SQLITE_FULL, growIndex_ = SQLITE_IOERR_SHMSIZE; }
    /// The database file opens read-only, as one the user may not write.
    void MakeTheFileReadOnly() { mainReadOnly_ = true; }
    /// The fault is gone.
    void Clear() { openMain_ = openLog_ = mapIndex_ = write_ = growIndex_ = SQLITE_OK, mainReadOnly_ = false; }
    /// Times SQLite slept (its busy handler waits for another connection's lock by sleeping).
    int Sleeps() const { return sleeps_.load(); }
    /// Disk flushes asked for by the thread that made the shim (the game's), and by any other.
    int SyncsOnThisThread() const { return ownSyncs_.load(); }
    int SyncsOnOtherThreads() const { return otherSyncs_.load(); }
    /// Writes into the database file itself (not its log) by the thread that made the shim: only a
    /// checkpoint copies pages there once the file is in WAL mode.
    int DatabaseWritesOnThisThread() const { return ownDatabaseWrites_.load(); }
    /// Writes of the log's header by the thread that made the shim, and by any other: each starts
    /// the log afresh.
    int LogStartsOnThisThread() const { return ownLogStarts_.load(); }
    int LogStartsOnOtherThreads() const { return otherLogStarts_.load(); }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        FaultyVfs* owner;
        bool database;
        bool log;
    };

    static FaultyVfs* Self(sqlite3_vfs* v) { return static_cast<FaultyVfs*>(v->pAppData); }
    static sqlite3_vfs* Real(sqlite3_vfs* v) { return Self(v)->real_; }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static FaultyVfs& Owner(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->owner; }

    static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyVfs& self = *Self(v);
        auto* f = reinterpret_cast<File*>(file);
        f->base.pMethods = nullptr;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->owner = &self;
        const bool main = flags & SQLITE_OPEN_MAIN_DB;
        f->database = main;
        f->log = flags & SQLITE_OPEN_WAL;
        const bool log = flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL);
        if (main && self.openMain_ != SQLITE_OK) return self.openMain_;
        if (log && self.openLog_ != SQLITE_OK) return self.openLog_;
        if (main && self.mainReadOnly_ && (flags & SQLITE_OPEN_READWRITE))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        const int rc = self.real_->xOpen(self.real_, name, f->real, flags, outFlags);
        if (rc == SQLITE_OK) f->base.pMethods = &kMethods;
        return rc;
    }

    static int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 offset) {
        if (const int fault = Owner(f).write_; fault != SQLITE_OK) return fault;
        const File& file = *reinterpret_cast<File*>(f);
        if (file.database && Owner(f).OnOwnThread()) Owner(f).ownDatabaseWrites_.fetch_add(1);
        if (file.log && offset == 0)
            (Owner(f).OnOwnThread() ? Owner(f).ownLogStarts_ : Owner(f).otherLogStarts_).fetch_add(1);
        return Real(f)->pMethods->xWrite(Real(f), data, n, offset);
    }
    static int Sync(sqlite3_file* f, int flags) {
        FaultyVfs& self = Owner(f);
        (self.OnOwnThread() ? self.ownSyncs_ : self.otherSyncs_).fetch_add(1);
        return Real(f)->pMethods->xSync(Real(f), flags);
    }
    bool OnOwnThread() const { return std::this_thread::get_id() == thread_; }
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        if (const int fault = Owner(f).mapIndex_; fault != SQLITE_OK) return fault;
        if (const int fault = Owner(f).growIndex_; extend && fault != SQLITE_OK) return fault;
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    }

    static constexpr sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
        [](sqlite3_file* f, void* out, int n, sqlite3_int64 offset) {
            return Real(f)->pMethods->xRead(Real(f), out, n, offset);
        },
        &Write,
        [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
        &Sync,
        [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
        [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
        [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
        [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        &ShmMap,
        [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
        [](sqlite3_file* f, sqlite3_int64 offset, int n, void** out) {
            return Real(f)->pMethods->xFetch(Real(f), offset, n, out);
        },
        [](sqlite3_file* f, sqlite3_int64 offset, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), offset, p); },
    };

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
    std::atomic<int> openMain_{SQLITE_OK}, openLog_{SQLITE_OK}, mapIndex_{SQLITE_OK}, write_{SQLITE_OK},
        growIndex_{SQLITE_OK};
    std::atomic<bool> mainReadOnly_{false};
    std::atomic<int> sleeps_{0};
    std::thread::id thread_ = std::this_thread::get_id();
    std::atomic<int> ownSyncs_{0}, otherSyncs_{0}, ownDatabaseWrites_{0}, ownLogStarts_{0}, otherLogStarts_{0};
};

} // namespace pv::test
