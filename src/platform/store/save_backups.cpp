#include "platform/store/save_backups.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/store/note_queue.h"
#include "platform/store/save_connection.h"
#include "platform/store/save_paths.h"

namespace regrow {

namespace fs = std::filesystem;

namespace {

std::string BackupName(const std::string& path, int seq) { return path + ".bak-" + std::to_string(seq % 2); }

SaveBackups::Info ReadInfo(const std::string& file) {
    SaveBackups::Info info;
    std::error_code ec;
    if (!fs::exists(file, ec)) return info;
    sqlite3* conn = nullptr;
    if (sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        bool ok = sqlite3_prepare_v2(conn, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
                  sqlite3_step(stmt) == SQLITE_ROW &&
                  std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
        sqlite3_finalize(stmt);
        stmt = nullptr;
        if (ok &&
            sqlite3_prepare_v2(conn, "SELECT user_version, (SELECT count(*) FROM prefs) FROM pragma_user_version", -1,
                               &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            info.seq = sqlite3_column_int(stmt, 0);
            info.rows = sqlite3_column_int64(stmt, 1);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(conn);
    return info;
}

// Numbers a finished backup and makes it durable; returns why not, or "".
std::string StampBackup(const std::string& file, int seq) {
    sqlite3* conn = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr);
    // A plain rollback-journal file opens read-only anywhere, later.
    std::string sql = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA user_version=" + std::to_string(seq);
    if (rc == SQLITE_OK) rc = sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr);
    std::string why = rc == SQLITE_OK ? "" : (conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc));
    sqlite3_close(conn);
    return why;
}

}  // namespace

int SaveBackups::Best(std::string* from) const {
    int best = 0;
    for (int slot : {0, 1}) {
        auto info = ReadInfo(BackupName(save_, slot));
        if (info.rows > 0 && info.seq > best) {
            best = info.seq;
            if (from) *from = BackupName(save_, slot);
        }
    }
    return best;
}

// Copied under a temporary name, made durable and renamed over the save:
// a kill leaves either the damaged file or the restored one.
bool SaveBackups::RestoreOver() const {
    std::string from;
    if (Best(&from) == 0) return false;
    const std::string tmp = save_ + ".restore";
    std::error_code ec;
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        SyncPath(tmp, 0);
        fs::rename(tmp, save_, ec);
    }
    if (ec) fs::remove(tmp, ec);
    SyncPath(FolderOf(save_), O_DIRECTORY);
    return !ec;
}

// Written under a temporary name and renamed, so a backup cut short never
// replaces a good one. The fuller of the two is never replaced by one that
// holds fewer rows: a new or emptied game does not rotate a real one out.
void SaveBackups::Make(SaveConnection& db) {
    std::lock_guard lock(mutex_);
    if (!known_) {
        for (int slot : {0, 1}) slots_[slot] = ReadInfo(BackupName(save_, slot));
        known_ = true;
    }
    long long rows = 0;
    std::string count;
    if (db.Text("SELECT count(*) FROM prefs", count)) rows = std::atoll(count.c_str());
    const int older = slots_[0].seq <= slots_[1].seq ? 0 : 1;
    const int fuller = slots_[0].rows != slots_[1].rows ? (slots_[0].rows > slots_[1].rows ? 0 : 1)
                                                        : (slots_[0].seq > slots_[1].seq ? 0 : 1);
    int slot = older;
    if (slot == fuller && rows < slots_[slot].rows) slot = 1 - slot;
    const int seq = std::max(slots_[0].seq, slots_[1].seq) + 1;
    const std::string tmp = save_ + ".bak.tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    sqlite3_bind_text(db.vacuum, 1, tmp.c_str(), -1, SQLITE_STATIC);
    std::string why = db.Run(db.vacuum) == SQLITE_OK ? StampBackup(tmp, seq) : sqlite3_errmsg(db.conn);
    if (why.empty()) {
        fs::rename(tmp, BackupName(save_, slot), ec);
        if (ec) why = ec.message();
    }
    if (!why.empty()) {
        fs::remove(tmp, ec);
        if (!failing_) notes_.Add("backup failed: " + why);
        failing_ = true;
        return;
    }
    SyncPath(FolderOf(save_), O_DIRECTORY);
    slots_[slot] = Info{seq, rows};
    failing_ = false;
}

bool SaveBackups::failing() const {
    std::lock_guard lock(mutex_);
    return failing_;
}

}  // namespace regrow
