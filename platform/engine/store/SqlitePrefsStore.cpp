#include "platform/engine/store/SqlitePrefsStore.h"

#include <fmt/format.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/store/PrefsCheckpointer.h"

namespace pv {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

/// Only what SQLite found in the file's own bytes says the file is damaged. A lock, a full disk,
/// a file or folder the game may not open say nothing about it: such a file must stay in place.
bool IsDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// Failures that mean the file (or its log) cannot be written, while it may still be read.
bool MayStillBeRead(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

/// A `file:` URI that opens the file read-only without locks, the log or its index: the one way
/// SQLite reads a WAL file in a folder where neither can be created.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    std::string uri = "file:";
    for (const unsigned char c : (ec ? file : absolute).string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c))
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?immutable=1";
}

/// SQLite's own words for the last failure of `db` (or for `rc` when there is no connection).
std::string ReasonOf(sqlite3* db, int rc) {
    if (!db || sqlite3_errcode(db) == SQLITE_OK) return sqlite3_errstr(rc);
    return sqlite3_errmsg(db);
}

/// Runs a statement and gives its rows' first column in `out`, joined by "; " (the first few: a
/// check reports every problem it finds). Every row is stepped through, so the statement ends.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    constexpr int kRowsKept = 3;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    detail::SqliteStatement statement(raw);
    if (rc != SQLITE_OK) return rc;
    out.clear();
    int rows = 0;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (++rows > kRowsKept) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        if (rows > 1) out += "; ";
        for (const char* c = text ? text : ""; *c; ++c) {
            if (*c == '\n')
                out += "; "; // one problem per line: the message stays one line
            else
                out += std::iscntrl(static_cast<unsigned char>(*c)) ? ' ' : *c;
        }
    }
    if (rows > kRowsKept) out += "; ...";
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// The first commit into an empty log (no log yet, or the last run closed the store and removed
/// it) flushes the log's header: make one now, while the store opens, so that no frame's commit is
/// that first one. It rewrites the header's user version as it is, changing no value. Another
/// process writing just now leaves the log to its commit: nothing is lost either way.
void StartTheLog(sqlite3* db) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    std::string version;
    if (QueryText(db, "PRAGMA user_version", version) == SQLITE_OK &&
        sqlite3_exec(db, ("PRAGMA user_version = " + version).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

detail::SqliteStatement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) return {};
    return detail::SqliteStatement(raw);
}

PrefValue ColumnValue(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER: return PrefValue{sqlite3_column_int(s, column)};
    case SQLITE_FLOAT: return PrefValue{static_cast<float>(sqlite3_column_double(s, column))};
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return PrefValue{std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, column)))};
    }
    }
}

int ReadValues(sqlite3* db, std::vector<detail::PrefsTable::Entry>& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &raw, nullptr);
    detail::SqliteStatement select(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        out.push_back({std::move(key), ColumnValue(raw, 1)});
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void BindValue(sqlite3_stmt* statement, int index, const PrefValue& value) {
    if (const int* i = std::get_if<int>(&value))
        sqlite3_bind_int(statement, index, *i);
    else if (const float* f = std::get_if<float>(&value))
        sqlite3_bind_double(statement, index, *f);
    else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

} // namespace

SqlitePrefsStore::SqlitePrefsStore(Log& log, std::filesystem::path file) : log_(log), file_(std::move(file)) {
    // SQLite's allocation statistics put one process-wide mutex on every allocation, shared by the
    // frame's commit and the worker's checkpoint. It can only be switched off before SQLite's first
    // use (later it refuses, harmlessly); nothing in the game reads the statistics.
    [[maybe_unused]] static const int noStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    OpenOrRecover(0);
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (!dirty_.empty()) {
        // No frame follows: this last attempt may wait a little for another process's lock.
        if (state_ != State::Writable) OpenOrRecover(kClosingWaitMilliseconds);
        if (state_ == State::Writable) sqlite3_busy_timeout(db_.get(), kClosingWaitMilliseconds);
        Commit(Urgency::Now);
        if (!dirty_.empty())
            log_.Error(fmt::format("Prefs: {} changed value(s) of this run could not be written to the store file "
                                   "'{}' and are lost",
                                   dirty_.size(), file_.string()));
    }
    Close();
}

void SqlitePrefsStore::OpenOrRecover(int waitMilliseconds) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    Opening opening = OpenFile(Access::ReadWrite, waitMilliseconds);
    if (opening.db) return Adopt(std::move(opening), State::Writable);
    if (state_ == State::ReadOnly) return; // still only readable: said so when it was opened
    if (IsDamaged(opening.code) && std::filesystem::is_regular_file(file_, ec)) {
        const std::filesystem::path aside = MoveAside();
        if (!aside.empty()) {
            log_.Error(fmt::format("Prefs: the store file '{}' could not be read ({}); it was moved to '{}' and "
                                   "the game goes on with an empty store",
                                   file_.string(), opening.why, aside.string()));
            opening = OpenFile(Access::ReadWrite, waitMilliseconds);
            if (opening.db) return Adopt(std::move(opening), State::Writable);
        }
    }
    if (MayStillBeRead(opening.code) && std::filesystem::is_regular_file(file_, ec) && OpenForReading(opening.why))
        return;
    ReportUnavailable(opening.why);
}

bool SqlitePrefsStore::OpenForReading(std::string_view why) {
    // An ordinary read-only connection sees the log when there is one; where the log cannot be
    // created either, the file alone is read as it stands.
    Opening opening = OpenFile(Access::ReadOnly, 0);
    if (!opening.db) opening = OpenFile(Access::Immutable, 0);
    if (!opening.db) return false;
    Adopt(std::move(opening), State::ReadOnly);
    log_.Error(fmt::format("Prefs: the store file '{}' can only be read ({}); its values are loaded, but this run "
                           "cannot save until the file can be written again",
                           file_.string(), why));
    return true;
}

SqlitePrefsStore::Opening SqlitePrefsStore::OpenFile(Access access, int waitMilliseconds) const {
    Opening o;
    const bool writable = access == Access::ReadWrite;
    int flags = SQLITE_OPEN_NOMUTEX | (writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY);
    std::string name = file_.string();
    if (access == Access::Immutable) {
        flags |= SQLITE_OPEN_URI;
        name = ImmutableUri(file_);
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    o.db.reset(raw);
    auto fail = [&o](int code, std::string why) {
        o.code = code;
        o.why = std::move(why);
        o.statements = {};
        o.values.clear();
        o.db.reset();
        return std::move(o);
    };
    auto failOnLast = [&](int result) {
        const int code = raw && sqlite3_errcode(raw) != SQLITE_OK ? sqlite3_extended_errcode(raw) : result;
        return fail(code, ReasonOf(raw, result));
    };
    if (rc != SQLITE_OK) return failOnLast(rc);
    // SQLite opens a file it may not write read-only without saying so; its first write would fail.
    if (writable && sqlite3_db_readonly(raw, "main") == 1)
        return fail(SQLITE_READONLY, sqlite3_errstr(SQLITE_READONLY));
    sqlite3_busy_timeout(raw, waitMilliseconds);
    std::string result;
    if (writable && (rc = QueryText(raw, "PRAGMA journal_mode=WAL", result)) != SQLITE_OK) return failOnLast(rc);
    if (writable && (rc = QueryText(raw, "PRAGMA synchronous=NORMAL", result)) != SQLITE_OK) return failOnLast(rc);
    if ((rc = QueryText(raw, "PRAGMA quick_check", result)) != SQLITE_OK) return failOnLast(rc);
    if (result != "ok") return fail(SQLITE_CORRUPT, "the integrity check found: " + result);
    if (writable) {
        if ((rc = sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return failOnLast(rc);
        Statements& s = o.statements;
        s.begin = Prepare(raw, "BEGIN IMMEDIATE");
        s.commit = Prepare(raw, "COMMIT");
        s.rollback = Prepare(raw, "ROLLBACK");
        s.upsert = Prepare(raw, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        s.erase = Prepare(raw, "DELETE FROM prefs WHERE key = ?1");
        if (!s.begin || !s.commit || !s.rollback || !s.upsert || !s.erase) return failOnLast(sqlite3_errcode(raw));
        StartTheLog(raw);
    } else {
        // A file that has never held a value has no table yet, and a read-only connection cannot make one.
        if ((rc = QueryText(raw, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", result)) != SQLITE_OK)
            return failOnLast(rc);
        if (result == "0") return o;
    }
    if ((rc = ReadValues(raw, o.values)) != SQLITE_OK) return failOnLast(rc);
    return o;
}

void SqlitePrefsStore::Adopt(Opening opening, State state) {
    const bool reopened = outageReported_ || state_ == State::ReadOnly;
    Close();
    db_ = std::move(opening.db);
    statements_ = std::move(opening.statements);
    state_ = state;
    outageReported_ = false;
    TakeStoredValues(std::move(opening.values));
    if (state != State::Writable) return;
    // Our hook replaces SQLite's automatic checkpoint, which would run inside the committing frame.
    sqlite3_wal_hook(db_.get(), &SqlitePrefsStore::OnWalCommitted, this);
    checkpointer_ = std::make_unique<PrefsCheckpointer>(file_);
    sqlite3_busy_handler(db_.get(), &SqlitePrefsStore::OnBusy, this);
    if (reopened)
        log_.Info(fmt::format("Prefs: the store file '{}' is open again; its values are loaded and this run's "
                              "changes are written to it",
                              file_.string()));
}

void SqlitePrefsStore::TakeStoredValues(std::vector<detail::PrefsTable::Entry> stored) {
    // What this run has set or deleted stands; every other key takes the stored value.
    std::vector<std::pair<std::string, std::optional<PrefValue>>> ours;
    ours.reserve(dirty_.size());
    for (const std::string& key : dirty_) {
        const PrefValue* value = Lookup(key);
        ours.emplace_back(key, value ? std::optional<PrefValue>(*value) : std::nullopt);
    }
    ForgetAll();
    for (detail::PrefsTable::Entry& entry : stored) Restore(entry.key, std::move(entry.value));
    for (auto& [key, value] : ours) {
        if (value)
            Restore(key, std::move(*value));
        else
            Forget(key);
    }
}

void SqlitePrefsStore::ReportUnavailable(std::string_view why) {
    if (std::exchange(outageReported_, true)) return;
    log_.Error(fmt::format("Prefs: could not open the store file '{}' ({}); the values stay in memory and the file "
                           "is opened again at the end of every frame",
                           file_.string(), why));
}

std::filesystem::path SqlitePrefsStore::MoveAside() {
    std::error_code ec;
    std::filesystem::path aside = WithSuffix(file_, ".corrupt");
    for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n)
        aside = WithSuffix(file_, fmt::format(".corrupt-{}", n));
    std::filesystem::rename(file_, aside, ec);
    if (ec) return {};
    // The log belongs to the moved file; the shared-memory index is rebuilt from nothing.
    std::error_code ignored;
    if (std::filesystem::exists(WithSuffix(file_, "-wal"), ignored))
        std::filesystem::rename(WithSuffix(file_, "-wal"), WithSuffix(aside, "-wal"), ignored);
    std::filesystem::remove(WithSuffix(file_, "-shm"), ignored);
    return aside;
}

void SqlitePrefsStore::Close() {
    statements_ = {};
    checkpointer_.reset(); // its connection goes first, so that ours is the last and cleans up
    db_.reset();
}

void SqlitePrefsStore::OnChanged(std::string_view key, const PrefValue*) {
    if (!dirty_.contains(key)) dirty_.emplace(key);
}

void SqlitePrefsStore::Save() { Persist(Urgency::Now); }

void SqlitePrefsStore::OnFrameEnd() { Persist(Urgency::MayWaitAFrame); }

void SqlitePrefsStore::Persist(Urgency urgency) {
    // A file read-only so far is tried again only when there is something to write.
    if (state_ == State::InMemory || (state_ == State::ReadOnly && !dirty_.empty())) OpenOrRecover(0);
    Commit(urgency);
}

void SqlitePrefsStore::Commit(Urgency urgency) {
    if (dirty_.empty() || state_ != State::Writable) return;
    // No checkpoint pass starts on the worker while this runs. While the worker holds the commits
    // off (to start the log again, with the flush of its header) a frame's commit does not start:
    // its writes stay in memory, readable, and go with the next frame's. A save waits for it.
    if (urgency == Urgency::Now)
        checkpointer_->CommitBeginsOnceWorkerIsDone();
    else if (!checkpointer_->CommitBegins()) {
        ++commitsPutOff_;
        return;
    }
    std::string why;
    const bool written = WriteDirtyKeys();
    if (!written) {
        why = sqlite3_errmsg(db_.get());
        if (!sqlite3_get_autocommit(db_.get())) {
            sqlite3_step(statements_.rollback.get());
            sqlite3_reset(statements_.rollback.get());
        }
    }
    checkpointer_->CommitEnds();
    if (!written) return ReportWriteFailure(why);
    dirty_.clear();
    if (writeFailing_) log_.Info(fmt::format("Prefs: the store file '{}' is written again", file_.string()));
    writeFailing_ = false;
}

bool SqlitePrefsStore::WriteDirtyKeys() {
    auto step = [](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement); // keeps the failure's message on the connection
        return rc == SQLITE_DONE;
    };
    // Immediate: the write lock is taken up front, and without waiting when another process has it.
    if (!step(statements_.begin.get())) return false;
    for (const std::string& key : dirty_) {
        const PrefValue* value = Lookup(key);
        sqlite3_stmt* statement = value ? statements_.upsert.get() : statements_.erase.get();
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) BindValue(statement, 2, *value);
        if (!step(statement)) return false;
    }
    return step(statements_.commit.get());
}

void SqlitePrefsStore::ReportWriteFailure(std::string_view why) {
    if (writeFailing_) return;
    writeFailing_ = true;
    log_.Error(fmt::format("Prefs: could not write the store file '{}' ({}); the values stay in memory and are "
                           "written again at the end of the next frame",
                           file_.string(), why));
}

std::uint64_t SqlitePrefsStore::CheckpointsRun() const { return checkpointer_ ? checkpointer_->Completed() : 0; }

std::uint64_t SqlitePrefsStore::LogRestartsByTheWorker() const { return checkpointer_ ? checkpointer_->Restarts() : 0; }

int SqlitePrefsStore::OnBusy(void* self, int attempts) {
    // Our worker holds one of the log's locks for a moment while its pass starts or ends: give it
    // way without sleeping. Any other holder (another process) is never waited for.
    const auto* store = static_cast<SqlitePrefsStore*>(self);
    if (attempts >= kWorkerYields || !store->checkpointer_ || !store->checkpointer_->InPass()) return 0;
    std::this_thread::yield();
    return 1;
}

int SqlitePrefsStore::OnWalCommitted(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<SqlitePrefsStore*>(self);
    if (!store->checkpointer_) return SQLITE_OK;
    store->checkpointer_->LogIsNow(pages);
    if (pages >= kCheckpointPages) store->checkpointer_->Request();
    return SQLITE_OK;
}

} // namespace pv
