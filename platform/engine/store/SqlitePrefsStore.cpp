#include "platform/engine/store/SqlitePrefsStore.h"

#include <fmt/format.h>

#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/store/PrefsCheckpointer.h"

namespace pv {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

/// Busy, locked, full or out of memory say nothing about the file itself: it must not be moved aside.
bool IsFileProblem(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_NOMEM: return false;
    default: return true;
    }
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

/// Runs a statement that may return one text row; the row's text goes to `out`.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    detail::SqliteStatement statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        out = text ? text : "";
        rc = sqlite3_step(raw);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

detail::SqliteStatement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) return {};
    return detail::SqliteStatement(raw);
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
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    OpenOrRecover();
}

SqlitePrefsStore::~SqlitePrefsStore() {
    Commit();
    Close();
}

void SqlitePrefsStore::OpenOrRecover() {
    std::string why;
    int code = SQLITE_OK;
    if (TryOpen(why, code)) return;
    Close();
    ForgetAll();
    std::error_code ec;
    if (std::filesystem::exists(file_, ec) && IsFileProblem(code)) {
        const std::filesystem::path aside = MoveAside();
        if (!aside.empty()) {
            log_.Error(fmt::format("Prefs: the store file '{}' could not be read ({}); it was moved to '{}' and "
                                   "the game goes on with an empty store",
                                   file_.string(), why, aside.string()));
            if (TryOpen(why, code)) return;
            Close();
            ForgetAll();
        }
    }
    log_.Error(fmt::format("Prefs: could not open the store file '{}' ({}); this run keeps its values in memory only",
                           file_.string(), why));
}

bool SqlitePrefsStore::TryOpen(std::string& error, int& code) {
    sqlite3* raw = nullptr;
    code = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
    db_.reset(raw);
    auto fail = [&] {
        code = db_ ? sqlite3_extended_errcode(db_.get()) : code;
        error = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
        return false;
    };
    if (code != SQLITE_OK) return fail();
    sqlite3_busy_timeout(db_.get(), 250);
    std::string result;
    if (QueryText(db_.get(), "PRAGMA journal_mode=WAL", result) != SQLITE_OK) return fail();
    if (QueryText(db_.get(), "PRAGMA synchronous=NORMAL", result) != SQLITE_OK) return fail();
    if (QueryText(db_.get(), "PRAGMA quick_check", result) != SQLITE_OK) return fail();
    if (result != "ok") {
        code = SQLITE_CORRUPT;
        error = "integrity check: " + result;
        return false;
    }
    if (sqlite3_exec(db_.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    if (!PrepareStatements() || !LoadValues()) return fail();
    // Our hook replaces SQLite's automatic checkpoint, which would run inside the committing frame.
    sqlite3_wal_hook(db_.get(), &SqlitePrefsStore::OnWalCommitted, this);
    checkpointer_ = std::make_unique<PrefsCheckpointer>(file_);
    return true;
}

bool SqlitePrefsStore::PrepareStatements() {
    sqlite3* db = db_.get();
    begin_ = Prepare(db, "BEGIN");
    commit_ = Prepare(db, "COMMIT");
    rollback_ = Prepare(db, "ROLLBACK");
    upsert_ = Prepare(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    erase_ = Prepare(db, "DELETE FROM prefs WHERE key = ?1");
    return begin_ && commit_ && rollback_ && upsert_ && erase_;
}

bool SqlitePrefsStore::LoadValues() {
    detail::SqliteStatement select = Prepare(db_.get(), "SELECT key, value FROM prefs");
    if (!select) return false;
    sqlite3_stmt* s = select.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        switch (sqlite3_column_type(s, 1)) {
        case SQLITE_INTEGER: Restore(std::move(key), PrefValue{sqlite3_column_int(s, 1)}); break;
        case SQLITE_FLOAT: Restore(std::move(key), PrefValue{static_cast<float>(sqlite3_column_double(s, 1))}); break;
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            Restore(std::move(key),
                    PrefValue{std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)))});
        }
        }
    }
    return rc == SQLITE_DONE;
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
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    erase_.reset();
    checkpointer_.reset(); // its connection goes first, so that ours is the last and cleans up
    db_.reset();
}

void SqlitePrefsStore::OnChanged(std::string_view key, const PrefValue*) {
    if (!dirty_.contains(key)) dirty_.emplace(key);
}

void SqlitePrefsStore::Save() { Commit(); }

void SqlitePrefsStore::OnFrameEnd() { Commit(); }

void SqlitePrefsStore::Commit() {
    if (dirty_.empty() || !db_) return;
    if (WriteDirtyKeys()) {
        dirty_.clear();
        if (writeFailing_) log_.Info(fmt::format("Prefs: the store file '{}' is written again", file_.string()));
        writeFailing_ = false;
        return;
    }
    const std::string why = sqlite3_errmsg(db_.get());
    if (!sqlite3_get_autocommit(db_.get())) {
        sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
    }
    ReportWriteFailure(why);
}

bool SqlitePrefsStore::WriteDirtyKeys() {
    auto step = [](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement); // keeps the failure's message on the connection
        return rc == SQLITE_DONE;
    };
    if (!step(begin_.get())) return false;
    for (const std::string& key : dirty_) {
        const PrefValue* value = Lookup(key);
        sqlite3_stmt* statement = value ? upsert_.get() : erase_.get();
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) BindValue(statement, 2, *value);
        if (!step(statement)) return false;
    }
    return step(commit_.get());
}

void SqlitePrefsStore::ReportWriteFailure(std::string_view why) {
    if (writeFailing_) return;
    writeFailing_ = true;
    log_.Error(fmt::format("Prefs: could not write the store file '{}' ({}); the values stay in memory and are "
                           "written again at the end of the next frame",
                           file_.string(), why));
}

std::uint64_t SqlitePrefsStore::CheckpointsRun() const { return checkpointer_ ? checkpointer_->Completed() : 0; }

int SqlitePrefsStore::OnWalCommitted(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<SqlitePrefsStore*>(self);
    if (pages >= kCheckpointPages && store->checkpointer_) store->checkpointer_->Request();
    return SQLITE_OK;
}

} // namespace pv
