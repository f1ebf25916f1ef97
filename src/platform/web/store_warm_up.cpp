#include "platform/web/store_warm_up.h"

#include <sqlite3.h>

#include <iterator>

namespace regrow::web {

namespace {
// As the store's open, checks and writes run them.
constexpr const char* kStatements[] = {
    "PRAGMA quick_check",
    "PRAGMA page_size=1024",
    "PRAGMA journal_mode=WAL",
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
    "BEGIN IMMEDIATE",
    "INSERT INTO prefs(key, value) VALUES('k', 'v') ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "COMMIT",
    "SELECT key, value FROM prefs",
    "SELECT user_version, (SELECT count(*) FROM prefs) FROM pragma_user_version",
};
}  // namespace

StoreWarmUp::~StoreWarmUp() { sqlite3_close(db_); }

bool StoreWarmUp::Step() {
    if (!db_) {
        if (next_ > 0) return false;
        next_ = 1;
        return sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    }
    if (next_ - 1 >= std::size(kStatements)) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, kStatements[next_ - 1], -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW) {}
    sqlite3_finalize(stmt);
    ++next_;
    return true;
}

}  // namespace regrow::web
