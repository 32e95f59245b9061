/*
 * Ties SQLite connections and prepared statements to unique_ptr deleters.
 */
#pragma once
#include <memory>

#include <sqlite3.h>

namespace pv::detail {

/// Owning handles of SQLite objects.
struct SqliteCloser {
    // The v2 close defers freeing a connection until its last statement is finalized.
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

} // namespace pv::detail
