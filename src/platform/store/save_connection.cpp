/*
 * Opens, checks and configures one SQLite connection to the save, and wraps the calls made on it.
 * Open returns an object even when it fails, so rc has to be looked at before the connection is
 * used. A frame connection leaves Open with no statements prepared and needs SetUp next; a
 * background one gets just the vacuum statement there. Both start with the checkpoint on close
 * switched off, and it is switched back on as the last step of a successful setup.
 */
#include "platform/store/save_connection.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string_view>

namespace regrow {

// The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff
// gives 10, SQLITE_IOERR. SQLITE_CORRUPT and SQLITE_NOTADB fall to the default, as they concern
// the content.
bool IsAccessError(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
        case SQLITE_AUTH:
        case SQLITE_NOLFS:
        case SQLITE_PROTOCOL: return true;
        default: return false;
    }
}

SaveConnection::~SaveConnection() {
    // Statements go first, since sqlite3_close refuses with SQLITE_BUSY while one is left;
    // finalizing a null one does nothing.
    for (auto* stmt : {begin, commit, rollback, upsert, remove, vacuum}) sqlite3_finalize(stmt);
    sqlite3_close(conn);
}

bool SaveConnection::Fail(int code) {
    rc = code;
    // Copied at once, because the next call on the connection may overwrite SQLite's message.
    error = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(code);
    return false;
}

bool SaveConnection::Fail(int code, std::string why) {
    rc = code;
    error = std::move(why);
    return false;
}

bool SaveConnection::Exec(const char* sql) {
    int r = sqlite3_exec(conn, sql, nullptr, nullptr, nullptr);
    return r == SQLITE_OK || Fail(r);
}

bool SaveConnection::Prepare(const char* sql, sqlite3_stmt** stmt) {
    int r = sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    return r == SQLITE_OK || Fail(r);
}

// A query without rows ends in SQLITE_DONE, which counts as a failure here; a NULL column gives an
// empty string.
bool SaveConnection::Text(const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int r = sqlite3_prepare_v2(conn, sql, -1, &stmt, nullptr);
    if (r == SQLITE_OK) r = sqlite3_step(stmt);
    if (r == SQLITE_ROW) {
        auto* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        r = SQLITE_OK;
    }
    if (r != SQLITE_OK) Fail(r);
    // Finalizing frees the column text and can change the error message, so both are copied before
    // this.
    sqlite3_finalize(stmt);
    return r == SQLITE_OK;
}

bool SaveConnection::Number(const char* sql, long long& out) {
    std::string text;
    if (!Text(sql, text)) return false;
    out = std::atoll(text.c_str());
    return true;
}

// Leaves rc and error alone: the caller gets the code. The reset makes the statement ready to run
// again and keeps its bindings.
int SaveConnection::Run(sqlite3_stmt* stmt) {
    int r = sqlite3_step(stmt);
    while (r == SQLITE_ROW) r = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return r == SQLITE_DONE ? SQLITE_OK : r;
}

std::unique_ptr<SaveConnection> SaveConnection::Open(const std::string& path, bool frame) {
    auto db = std::make_unique<SaveConnection>();
    // NOMUTEX means two threads must not use this connection at the same time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (frame ? SQLITE_OPEN_CREATE : 0);
    int r = sqlite3_open_v2(path.c_str(), &db->conn, flags, nullptr);
    if (r != SQLITE_OK) {
        db->Fail(r);
        return db;
    }
    sqlite3_busy_timeout(db->conn, 250);
    // A damaged file must reach its side name as it was found.
    sqlite3_db_config(db->conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    // SQLite may open a write-protected file read-only and still report success.
    if (sqlite3_db_readonly(db->conn, "main") == 1) {
        db->Fail(SQLITE_READONLY, "the save file is read-only");
        return db;
    }
    std::string check;
    if (frame) {
        if (!db->Text("PRAGMA quick_check", check)) return db;
        if (check != "ok") {
            db->Fail(SQLITE_CORRUPT, check);
            return db;
        }
        long long prefs = 0;
        if (!db->Number("SELECT count(*) FROM sqlite_master WHERE type = 'table'", db->tables) ||
            !db->Number("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", prefs))
            return db;
        // A file with no tables passes as a new save.
        if (db->tables > 0 && prefs == 0) {
            db->foreign = true;
            db->Fail(SQLITE_CANTOPEN, "it is not a save of this game (other tables, no prefs)");
            return db;
        }
        return db;
    }
    // Reading once puts the connection on the log, or it has nothing to checkpoint.
    if (!db->Text("PRAGMA schema_version", check)) return db;
    if (!db->Prepare("VACUUM INTO ?1", &db->vacuum)) return db;
    sqlite3_db_config(db->conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    return db;
}

bool SaveConnection::SetUp() {
    std::string mode;
    // A record of about 0.8 KB then costs one 1 KB page, not 4 KB; only a
    // new file takes it here (older saves are converted once, below).
    if (!Exec("PRAGMA page_size=1024") || !Text("PRAGMA journal_mode=WAL", mode)) return false;
    // SQLite answers with the mode in force, so a refused switch shows up here and not as an
    // error.
    if (mode != "wal") return Fail(SQLITE_CANTOPEN, "the save folder cannot hold a write-ahead log");
    // wal_autocheckpoint=0: checkpoints belong to the background thread.
    if (!Exec("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)") ||
        !Prepare("BEGIN IMMEDIATE", &begin) || !Prepare("COMMIT", &commit) || !Prepare("ROLLBACK", &rollback) ||
        // An upsert rewrites the row where it is; OR REPLACE would move it
        // and touch the key index too: about 3.5x the log per frame.
        !Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2)"
                 " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &upsert) ||
        !Prepare("DELETE FROM prefs WHERE key = ?1", &remove) || !Prepare("VACUUM INTO ?1", &vacuum))
        return false;
    sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    return true;
}

}  // namespace regrow
