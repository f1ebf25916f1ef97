#include "platform/web/store_warm_up.h"

#include <sqlite3.h>
#include <unistd.h>

#include <iterator>
#include <string>

namespace regrow::web {

namespace {
// A file as the save is one, so that its file, log and index code runs too.
constexpr const char* kScratch = "/tmp/regrow-warm-up.db";
constexpr const char* kSides[] = {"", "-wal", "-shm", "-journal"};

// As the store's open, checks, writes and copies run them; the first alone
// compiles the parser and the statement engine.
constexpr const char* kStatements[] = {
    "SELECT 1",
    "PRAGMA quick_check",
    "PRAGMA page_size=1024",
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL",
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
    "BEGIN IMMEDIATE",
    "INSERT INTO prefs(key, value) VALUES('k', 'v') ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "COMMIT",
    "SELECT key, value FROM prefs",
    "SELECT user_version, (SELECT count(*) FROM prefs) FROM pragma_user_version",
    "PRAGMA wal_checkpoint(TRUNCATE)",
};

void RemoveScratch() {
    for (const char* side : kSides) ::unlink((std::string(kScratch) + side).c_str());
}
}  // namespace

StoreWarmUp::~StoreWarmUp() {
    if (db_) {
        sqlite3_close(db_);
        RemoveScratch();
    }
}

bool StoreWarmUp::Step() {
    // SQLite's own start, then the scratch file's open: a step each.
    if (next_ == 0) {
        next_ = 1;
        return sqlite3_initialize() == SQLITE_OK;
    }
    if (!db_) {
        if (next_ > 1) return false;
        next_ = 2;
        RemoveScratch();
        return sqlite3_open_v2(kScratch, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    }
    if (next_ - 2 >= std::size(kStatements)) {
        sqlite3_close(db_);
        db_ = nullptr;
        RemoveScratch();
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, kStatements[next_ - 2], -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW) {}
    sqlite3_finalize(stmt);
    ++next_;
    return true;
}

}  // namespace regrow::web
