#include "platform/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace regrow {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

Clock::duration Seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// Errors about reaching or writing the file, as opposed to what is in it.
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

void SyncPath(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), O_RDONLY | flags);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string FolderOf(const std::string& path) {
    auto parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

std::string BackupName(const std::string& path, int seq) { return path + ".bak-" + std::to_string(seq % 2); }

using BackupInfo = SqliteStore::BackupInfo;

BackupInfo ReadBackupInfo(const std::string& file) {
    BackupInfo info;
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

// Links are followed once, here: moving a damaged save aside, the log-size
// check and the backups then all work on the file itself.
std::string RealPath(const std::string& path) {
    std::error_code ec;
    fs::path p = path;
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    auto real = fs::weakly_canonical(p, ec);
    return ec ? p.string() : real.string();
}

// Free bytes where the save lives; a lot when that cannot be told.
std::uint64_t FreeBytes(const std::string& folder) {
    struct statvfs st {};
    if (::statvfs(folder.c_str(), &st) != 0 || st.f_blocks == 0) return std::uint64_t(1) << 40;
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

// A file name as an SQLite URI: everything but the plainest characters
// escaped, so no name can add parameters of its own.
std::string FileUri(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

bool Readable(sqlite3* db) {
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

SqliteStore::ReadOnlyView::~ReadOnlyView() {
    sqlite3_close(db);
    std::error_code ec;
    if (!copy.empty()) fs::remove_all(copy, ec);
}

// SQLite reads a save read-only only where it can find or make the log's
// index beside it. In a folder it cannot write, a save with no log is read
// as it stands; one with a log, from a private copy of the two.
SqliteStore::ReadOnlyView SqliteStore::ReadOnlyConnection(const std::string& path) {
    ReadOnlyView view;
    auto open = [&](const std::string& name, int flags) {
        sqlite3_close(view.db);
        view.db = nullptr;
        if (sqlite3_open_v2(name.c_str(), &view.db, flags, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(view.db, 250);
            if (Readable(view.db)) return true;
        }
        return false;
    };
    if (open(path, SQLITE_OPEN_READONLY)) return view;
    const int rc = sqlite3_errcode(view.db) & 0xff;
    if (rc != SQLITE_READONLY && rc != SQLITE_CANTOPEN) {
        sqlite3_close(view.db);
        view.db = nullptr;
        return view;
    }
    std::error_code ec;
    const auto log = fs::file_size(path + "-wal", ec);
    if ((ec || log == 0) && open(FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) return view;
    std::string folder = (fs::temp_directory_path(ec) / "regrow-read-XXXXXX").string();
    if (!::mkdtemp(folder.data())) folder.clear();
    view.copy = folder;
    if (!folder.empty() && fs::copy_file(path, folder + "/save.db", ec) &&
        (!fs::exists(path + "-wal", ec) || fs::copy_file(path + "-wal", folder + "/save.db-wal", ec)) &&
        open(folder + "/save.db", SQLITE_OPEN_READWRITE))
        return view;
    sqlite3_close(view.db);
    view.db = nullptr;
    return view;
}

struct SqliteStore::Db {
    sqlite3* conn = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* vacuum = nullptr;
    int rc = SQLITE_OK;  // why opening or the last write failed
    std::string error;
    bool foreign = false;  // a database of some other program
    long long tables = 0;

    ~Db() {
        for (auto* stmt : {begin, commit, rollback, upsert, clear, vacuum}) sqlite3_finalize(stmt);
        sqlite3_close(conn);
    }
    bool Fail(int code) {
        rc = code;
        error = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(code);
        return false;
    }
    bool Fail(int code, std::string why) {
        rc = code;
        error = std::move(why);
        return false;
    }
    bool Exec(const char* sql) {
        int r = sqlite3_exec(conn, sql, nullptr, nullptr, nullptr);
        return r == SQLITE_OK || Fail(r);
    }
    bool Prepare(const char* sql, sqlite3_stmt** stmt) {
        int r = sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        return r == SQLITE_OK || Fail(r);
    }
    // The first column of the first row.
    bool Text(const char* sql, std::string& out) {
        sqlite3_stmt* stmt = nullptr;
        int r = sqlite3_prepare_v2(conn, sql, -1, &stmt, nullptr);
        if (r == SQLITE_OK) r = sqlite3_step(stmt);
        if (r == SQLITE_ROW) {
            auto* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            r = SQLITE_OK;
        }
        if (r != SQLITE_OK) Fail(r);
        sqlite3_finalize(stmt);
        return r == SQLITE_OK;
    }
    bool Number(const char* sql, long long& out) {
        std::string text;
        if (!Text(sql, text)) return false;
        out = std::atoll(text.c_str());
        return true;
    }
    int Run(sqlite3_stmt* stmt) {
        int r = sqlite3_step(stmt);
        while (r == SQLITE_ROW) r = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return r == SQLITE_DONE ? SQLITE_OK : r;
    }

    // Opens and checks `path`, changing nothing in it yet. On failure rc and
    // error say why.
    static std::unique_ptr<Db> Open(const std::string& path, bool frame) {
        auto db = std::make_unique<Db>();
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (frame ? SQLITE_OPEN_CREATE : 0);
        int r = sqlite3_open_v2(path.c_str(), &db->conn, flags, nullptr);
        if (r != SQLITE_OK) {
            db->Fail(r);
            return db;
        }
        sqlite3_busy_timeout(db->conn, 250);
        // A damaged file must reach its side name as it was found.
        sqlite3_db_config(db->conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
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

    // The frame connection's settings, the table and the statements.
    bool SetUp() {
        std::string mode;
        // A record of about 0.8 KB then costs one 1 KB page, not 4 KB; only a
        // new file takes it here (older saves are converted once, below).
        if (!Exec("PRAGMA page_size=1024") || !Text("PRAGMA journal_mode=WAL", mode)) return false;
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
            !Prepare("DELETE FROM prefs", &clear) || !Prepare("VACUUM INTO ?1", &vacuum))
            return false;
        sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
        return true;
    }
};

SqliteStore::SqliteStore(std::string path, DebugLog* log, const SqliteStoreConfig& config)
    : path_(RealPath(path)), log_(log), config_(config) {}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, DebugLog* log,
                                               const SqliteStoreConfig& config) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, log, config));
    SqliteStore& s = *store;
    // Another program may hold the file for a moment (a backup tool, a
    // reader); what it holds is never written over before it has been read.
    const auto until = Clock::now() + Seconds(config.openRetrySeconds);
    std::error_code ec;
    const bool existed = fs::exists(s.path_, ec);  // what a failed attempt made does not count
    while (!s.Connect(true) && s.retry_ && !s.readFile_ && existed && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!s.refusal_.empty()) {
        // The game does not run on it; nothing is written anywhere.
        s.unsaved_ = true;
        s.retry_ = false;
        s.DrainNotes();
        return store;
    }
    if (!s.db_) {
        if (!s.readFile_ && s.retry_ && existed) {
            s.retry_ = false;
            s.why_ += "; the save file is left as it was for the rest of this run";
        }
        s.Unsaved(s.why_);
    }
    if (config.checkpointOnFrameThread) {
        s.nextCheckpoint_ = Clock::now() + Seconds(config.checkpointEverySeconds);
        s.nextBackup_ = Clock::now() + Seconds(config.backupEverySeconds);
        s.DrainNotes();
        return store;
    }
    try {
        s.worker_ = std::thread(&SqliteStore::Work, store.get());
    } catch (const std::system_error& e) {
        s.Note(std::string("background checkpoints and backups are off: ") + e.what());
    }
    s.DrainNotes();
    return store;
}

SqliteStore::~SqliteStore() {
    FlushNow(true);
    {
        std::lock_guard lock(wakeMutex_);
        stop_ = true;
    }
    wakeup_.notify_all();
    if (worker_.joinable()) worker_.join();
    DrainNotes();
    db_.reset();
    if (lockFd_ >= 0) ::close(lockFd_);
}

// One copy of the game per save: the lock lives as long as the process, so
// a killed copy never leaves it behind. flock needs no write permission, so
// a lock file left read-only or by another user still locks; anything else
// in its place (a link, a folder, a file this user cannot open) is not a
// lock, and a save without one is never written.
SqliteStore::Lock SqliteStore::TakeLock() {
    const std::string name = path_ + ".lock";
    const int fd = ::open(name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        struct stat st {};
        why_ = "the lock file " + name + " cannot be taken (" +
               (err == ELOOP ? std::string("it is a link") : std::strerror(err)) + ")";
        // None there and none can be made: the folder is missing or cannot be
        // written, so neither can the save, for now.
        return ::lstat(name.c_str(), &st) != 0 && err != ELOOP ? Lock::NotYet : Lock::Unusable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why_ = "the lock file " + name + " cannot be taken (it is not a plain file)";
        return Lock::Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Lock::Held;
        why_ = "the lock file " + name + " cannot be taken (" + std::strerror(err) + ")";
        return Lock::Unusable;
    }
    lockFd_ = fd;
    return Lock::Taken;
}

// A read-only start (or one whose lock cannot be taken) plays from memory
// what the files hold: the rows, then the frames flushed after them.
bool SqliteStore::ReadSaved() {
    auto conn = ReadOnlyConnection(path_);
    if (!conn.db || !Load(conn.db)) return false;
    sqlite3_stmt* stmt = nullptr;
    std::uint32_t version = 0;
    if (sqlite3_prepare_v2(conn.db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = static_cast<std::uint32_t>(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    struct stat st {};
    const std::uint64_t id = ::stat(path_.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
    if (auto slot = FrameLog::ReadOnly(path_ + "-frames"); slot && slot->base == version && slot->fileId == id)
        for (auto& [key, value] : slot->changes) SetString(key, value);
    return true;
}

// SQLite gives the logs a read-only start makes the save's mode of then;
// once the save can be written they must be too, or every commit fails.
void SqliteStore::MatchSideModes() const {
    struct stat save {};
    if (::stat(path_.c_str(), &save) != 0) return;
    for (const char* side : {"-wal", "-shm"}) {
        const int fd = ::open((path_ + side).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        const mode_t writable = save.st_mode & 0222;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & writable) != writable)
            ::fchmod(fd, (st.st_mode | writable) & 07777);
        ::close(fd);
    }
}

bool SqliteStore::Connect(bool atStart) {
    std::error_code ec;
    const bool existed = fs::exists(path_, ec);
    if (lockFd_ < 0) {
        switch (TakeLock()) {
            case Lock::Taken: break;
            case Lock::Held:
                retry_ = false;
                why_ = "the save file " + path_ + " is open in another copy of regrow";
                if (atStart) refusal_ = why_;
                return false;
            case Lock::Unusable:
                retry_ = false;
                why_ += "; the save file is left as it was for the rest of this run";
                if (atStart && existed) readFile_ = ReadSaved();
                return false;
            case Lock::NotYet:
                if (atStart && existed) readFile_ = ReadSaved();
                return false;
        }
    }
    MatchSideModes();
    auto db = Db::Open(path_, true);
    if (db->foreign) {
        retry_ = false;
        why_ = path_ + " " + db->error + "; it is left as it was";
        if (atStart) refusal_ = why_;
        return false;
    }
    bool damaged = db->rc != SQLITE_OK && !IsAccessError(db->rc);
    // An empty file (or none) where a backup holds a game lost the game.
    if (atStart && db->rc == SQLITE_OK && db->tables == 0 && BestBackup(nullptr) > 0) {
        if (!existed) {
            db.reset();
            fs::remove(path_, ec);
            const bool restored = RestoreBackup();
            db = Db::Open(path_, true);
            if (restored) Note("save file was missing; restored the last backup");
        } else {
            damaged = true;
        }
    }
    if (damaged) {
        db.reset();  // closed before its files move
        std::string kept;
        if (!SetAside(kept)) {
            // Retrying would only find the same damage again.
            retry_ = false;
            why_ = "the save file is damaged and cannot be moved aside";
            return false;
        }
        bool restored = RestoreBackup();
        if (!restored) fs::remove(path_, ec);  // it lives on under its side name
        db = Db::Open(path_, true);
        if (restored && db->rc != SQLITE_OK && !IsAccessError(db->rc)) {
            db.reset();
            for (const char* side : {"", "-wal", "-shm"}) fs::remove(path_ + side, ec);
            restored = false;
            db = Db::Open(path_, true);
        }
        Note("save file was damaged; kept it as " + kept +
             (restored ? " and restored the last backup" : " and started fresh"));
    }
    if (db->rc == SQLITE_OK) db->SetUp();
    if (db->rc != SQLITE_OK) {
        why_ = db->error;
        // A read-only save (or folder) is still read, so that writing it later
        // (once it can be written) continues the game it holds.
        const int primary = db->rc & 0xff;
        if (atStart && existed && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN)) {
            db.reset();
            readFile_ = ReadSaved();
        }
        return false;
    }
    if (atStart) {
        if (!Load(db->conn)) {
            why_ = db->conn ? sqlite3_errmsg(db->conn) : "the save file cannot be read";
            return false;
        }
        readFile_ = true;
    } else if (!readFile_) {
        // What appeared there since the start was never loaded by the game.
        long long rows = 0;
        if (!db->Number("SELECT count(*) FROM prefs", rows) || rows > 0) {
            retry_ = false;
            why_ = "a save file appeared that this run has not read; it is left as it was";
            return false;
        }
        readFile_ = true;
    }
    std::string text;
    if (atStart && db->Text("PRAGMA page_size", text) && text != "1024") ConvertPages(*db);
    if (db->Text("PRAGMA page_size", text)) frameBytes_ = std::stoull(text) + 24;
    if (db->Text("PRAGMA user_version", text)) generation_ = static_cast<std::uint32_t>(std::stoul(text));
    struct stat st {};
    fileId_ = ::stat(path_.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
    if (config_.commitEverySeconds > 0) {
        if (!existed) fs::remove(path_ + "-frames", ec);  // a log of some earlier file
        frames_ = std::make_unique<FrameLog>(path_ + "-frames");
        if (!frames_->ok()) {
            Note("the frame log " + path_ + "-frames cannot be written (" + frames_->error() +
                 "); every change is committed at once");
            frames_.reset();
        }
    }
    nextCommit_ = Clock::now() + Seconds(config_.commitEverySeconds);
    WatchLogSize();
    // Replaces automatic checkpoints: it only wakes the background thread. No
    // mutex on the frame path; a missed wake-up is caught by the timer.
    sqlite3_wal_hook(
        db->conn,
        [](void* self, sqlite3*, const char*, int frames) {
            auto* store = static_cast<SqliteStore*>(self);
            if (frames >= store->wakeFrames_.load(std::memory_order_relaxed) && !store->wake_.exchange(true))
                store->wakeup_.notify_one();
            // Flushing faster than the background thread can keep up with (a
            // headless game): the frame thread starts the log over itself.
            if (static_cast<std::uint64_t>(frames) * store->frameBytes_ >
                store->truncateAt_.load(std::memory_order_relaxed))
                store->truncateNow_ = true;
            return SQLITE_OK;
        },
        this);
    db_ = std::move(db);
    connected_ = true;
    if (atStart) Recover();
    return true;
}

// The frames flushed after the last commit, when a kill cut the run short:
// they belong on top of exactly this file at exactly this commit.
void SqliteStore::Recover() {
    auto slot = frames_ ? frames_->Read() : FrameLog::ReadOnly(path_ + "-frames");
    if (!slot || slot->base != generation_ || slot->fileId != fileId_) return;
    for (auto& [key, value] : slot->changes) SetString(key, value);
    Commit();
}

// The log is checkpointed well before it could take the room the main file
// needs to grow: on a small disk saving would otherwise stop for good.
void SqliteStore::WatchLogSize() {
    const std::uint64_t room = FreeBytes(FolderOf(path_));
    const std::uint64_t wakeAt = std::min<std::uint64_t>(config_.checkpointAfterWalBytes, room / 8);
    const std::uint64_t truncateAt = std::min<std::uint64_t>(config_.truncateWalAboveBytes, room / 4);
    wakeFrames_.store(static_cast<int>(std::max<std::uint64_t>(1, wakeAt / frameBytes_)), std::memory_order_relaxed);
    truncateAt_.store(truncateAt, std::memory_order_relaxed);
}

// A save written with 4 KB pages, rewritten once with 1 KB pages; a backup
// of it as it was comes first. A kill during the rewrite leaves its journal,
// and the next start finds the file as it was and converts it again.
void SqliteStore::ConvertPages(Db& db) {
    BackupWith(db);
    if (backupFailing_) return;  // no room for a copy: no room to convert either
    if (!db.Exec("PRAGMA journal_mode=DELETE; PRAGMA page_size=1024; VACUUM")) {
        Note("the save file keeps its page size: " + db.error);
    }
    db.Exec("PRAGMA journal_mode=WAL");
    db.rc = SQLITE_OK;
}

// Every row into memory; false when the rows cannot be read.
bool SqliteStore::Load(sqlite3* conn) {
    sqlite3_stmt* all = nullptr;
    int r = sqlite3_prepare_v2(conn, "SELECT key, value FROM prefs", -1, &all, nullptr);
    if (r != SQLITE_OK) {
        sqlite3_finalize(all);
        // No table yet: a new save.
        std::string_view why = sqlite3_errmsg(conn);
        return why.starts_with("no such table");
    }
    std::map<std::string, Entry, std::less<>> rows;
    while ((r = sqlite3_step(all)) == SQLITE_ROW) {
        auto text = [&](int col) {
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(all, col));
            return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(all, col)));
        };
        std::string value = text(1);
        rows[text(0)] = Entry{value, value, true, false};
    }
    sqlite3_finalize(all);
    if (r != SQLITE_DONE) return false;
    entries_ = std::move(rows);
    return true;
}

// Keeps the damaged file (and its log) under a side name while the save
// keeps its own: a link, or a copy where links cannot be made.
bool SqliteStore::SetAside(std::string& kept) {
    const std::string stamp = path_ + ".corrupt-" + std::to_string(std::time(nullptr));
    kept = stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(kept, ec) || fs::is_symlink(kept, ec); ++n) kept = stamp + "." + std::to_string(n);
    auto keep = [&](const std::string& from, const std::string& to) {
        if (::link(from.c_str(), to.c_str()) == 0) return true;
        std::error_code copyEc;
        return fs::copy_file(from, to, copyEc) && !copyEc;
    };
    if (fs::exists(path_, ec) && !keep(path_, kept)) return false;
    // Its logs go aside for good: they must never meet the restored file.
    for (const char* side : {"-wal", "-journal", "-frames"}) {
        if (!fs::exists(path_ + side, ec)) continue;
        fs::rename(path_ + side, kept + side, ec);
        if (ec) return false;
    }
    fs::remove(path_ + "-shm", ec);
    SyncPath(FolderOf(path_), O_DIRECTORY);
    return true;
}

// The number of the newest good backup that holds rows (0 for none), and its name.
int SqliteStore::BestBackup(std::string* from) const {
    int best = 0;
    for (int slot : {0, 1}) {
        auto info = ReadBackupInfo(BackupName(path_, slot));
        if (info.rows > 0 && info.seq > best) {
            best = info.seq;
            if (from) *from = BackupName(path_, slot);
        }
    }
    return best;
}

// Copied under a temporary name, made durable and renamed over the save:
// a kill leaves either the damaged file or the restored one.
bool SqliteStore::RestoreBackup() {
    std::string from;
    if (BestBackup(&from) == 0) return false;
    const std::string tmp = path_ + ".restore";
    std::error_code ec;
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        SyncPath(tmp, 0);
        fs::rename(tmp, path_, ec);
    }
    if (ec) fs::remove(tmp, ec);
    SyncPath(FolderOf(path_), O_DIRECTORY);
    return !ec;
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    Entry& e = it->second;
    if (e.value == value && (e.dirty || e.inDb)) return;
    e.value.assign(value);
    bool dirty = !e.inDb || e.saved != e.value;
    if (dirty != e.dirty) {
        dirty_ += dirty ? 1 : -1;
        if (dirty && !e.listed) {
            e.listed = true;
            changed_.push_back(&*it);
        }
    }
    e.dirty = dirty;
}

std::string SqliteStore::GetString(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? std::string() : it->second.value;
}

std::vector<std::pair<std::string, std::string>> SqliteStore::Entries() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(entries_.size());
    for (auto& [k, e] : entries_) out.emplace_back(k, e.value);
    return out;
}

void SqliteStore::EraseAll() {
    entries_.clear();
    changed_.clear();
    dirty_ = 0;
    erasePending_ = true;
}

void SqliteStore::Flush() { FlushNow(false); }

void SqliteStore::FlushNow(bool last) {
    DrainNotes();
    if (dirty_ == 0 && !erasePending_) return;
    // The last save at exit is tried whatever the retry timer says.
    if (unsaved_ && (!retry_ || (!last && Clock::now() < nextTry_))) return;
    if (!db_ && !Connect(false)) {
        Unsaved(why_);
        DrainNotes();
        return;
    }
    if (frames_ && !last && !unsaved_ && !erasePending_ && Clock::now() < nextCommit_) {
        std::size_t bytes = 0;
        for (auto* changed : changed_)
            if (changed->second.dirty) bytes += changed->first.size() + changed->second.value.size();
        if (bytes <= config_.commitAboveBytes) {
            frames_->Begin(generation_, fileId_);
            for (auto* changed : changed_)
                if (changed->second.dirty) frames_->Add(changed->first, changed->second.value);
            if (frames_->Write()) return;
        }
    }
    Commit();
    DrainNotes();
}

// Pending changes into the database; false when they stay pending.
bool SqliteStore::Commit() {
    if (!db_) return false;
    if (dirty_ == 0 && !erasePending_) return true;
    bool ok = Write();
    if (!ok && IsAccessError(db_->rc)) {
        // A full disk: the log's room goes back to the file system, then once more.
        std::lock_guard lock(checkpointMutex_);
        sqlite3_wal_checkpoint_v2(db_->conn, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        ok = Write();
    }
    if (ok) {
        if (unsaved_ && !toldSavedAgain_) {
            Note("saving works again");
            toldSavedAgain_ = true;
        }
        unsaved_ = false;
        if (truncateNow_) {
            truncateNow_ = false;
            std::lock_guard lock(checkpointMutex_);  // a background checkpoint would make this one fail
            sqlite3_wal_checkpoint_v2(db_->conn, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
        if (config_.checkpointOnFrameThread) CheckpointOnFrame();
    } else {
        Unsaved(db_->error);
    }
    nextCommit_ = Clock::now() + Seconds(config_.commitEverySeconds);
    return ok;
}

bool SqliteStore::Write() {
    Db& db = *db_;
    const auto before = sqlite3_total_changes64(db.conn);
    int r = db.Run(db.begin);
    if (r == SQLITE_OK && erasePending_) r = db.Run(db.clear);
    // The commit number tells a frame log which commit it follows; it moves
    // on even while there is no log, so an old slot never matches again.
    if (r == SQLITE_OK) {
        char sql[48];
        std::snprintf(sql, sizeof sql, "PRAGMA user_version=%u", generation_ + 1);
        r = sqlite3_exec(db.conn, sql, nullptr, nullptr, nullptr);
    }
    // Only the changed keys, whatever else the table holds.
    for (std::size_t i = 0; r == SQLITE_OK && i < changed_.size(); ++i) {
        if (!changed_[i]->second.dirty) continue;
        const std::string& key = changed_[i]->first;
        const std::string& value = changed_[i]->second.value;
        sqlite3_bind_text(db.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(db.upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        r = db.Run(db.upsert);
    }
    if (r == SQLITE_OK) r = db.Run(db.commit);
    if (r != SQLITE_OK) {
        db.Fail(r);
        if (!sqlite3_get_autocommit(db.conn)) db.Run(db.rollback);
        return false;
    }
    rowsWritten_ += static_cast<std::uint64_t>(sqlite3_total_changes64(db.conn) - before);
    for (auto* changed : changed_) {
        Entry& e = changed->second;
        e.listed = false;
        if (!e.dirty) continue;
        e.saved = e.value;
        e.inDb = true;
        e.dirty = false;
    }
    changed_.clear();
    dirty_ = 0;
    erasePending_ = false;
    ++generation_;
    if (frames_) frames_->Clear();
    commits_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void SqliteStore::CheckpointOnFrame() {
    const auto now = Clock::now();
    if (wake_.exchange(false) || now >= nextCheckpoint_) {
        std::error_code ec;
        auto size = fs::file_size(path_ + "-wal", ec);
        int mode = !ec && size > truncateAt_.load() ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE;
        sqlite3_wal_checkpoint_v2(db_->conn, nullptr, mode, nullptr, nullptr);
        nextCheckpoint_ = now + Seconds(config_.checkpointEverySeconds);
        WatchLogSize();
    }
    if (now >= nextBackup_) {
        BackupWith(*db_);
        nextBackup_ = Clock::now() + Seconds(config_.backupEverySeconds);
    }
}

std::uint64_t SqliteStore::walBytes() const {
    if (!db_) return 0;
    int pages = 0, highwater = 0;
    sqlite3_db_status(db_->conn, SQLITE_DBSTATUS_CACHE_WRITE, &pages, &highwater, 0);
    return static_cast<std::uint64_t>(pages) * frameBytes_;
}

void SqliteStore::Checkpoint(bool full) {
    if (!full && config_.checkpointOnFrameThread) {
        nextCheckpoint_ = Clock::now();
        return;
    }
    if (!full) {
        wake_ = true;
        wakeup_.notify_one();
        return;
    }
    if (db_ && !unsaved_) Commit();
    if (db_) {
        std::lock_guard lock(checkpointMutex_);
        sqlite3_wal_checkpoint_v2(db_->conn, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    DrainNotes();
}

void SqliteStore::Backup() {
    if (db_ && !unsaved_) Commit();
    if (db_) BackupWith(*db_);
    DrainNotes();
}

// Written under a temporary name and renamed, so a backup cut short never
// replaces a good one. The fuller of the two is never replaced by one that
// holds fewer rows: a new or emptied game does not rotate a real one out.
void SqliteStore::BackupWith(Db& db) {
    std::lock_guard lock(backupMutex_);
    if (!backupsKnown_) {
        for (int slot : {0, 1}) backups_[slot] = ReadBackupInfo(BackupName(path_, slot));
        backupsKnown_ = true;
    }
    long long rows = 0;
    std::string count;
    if (db.Text("SELECT count(*) FROM prefs", count)) rows = std::atoll(count.c_str());
    const int older = backups_[0].seq <= backups_[1].seq ? 0 : 1;
    const int fuller = backups_[0].rows != backups_[1].rows ? (backups_[0].rows > backups_[1].rows ? 0 : 1)
                                                            : (backups_[0].seq > backups_[1].seq ? 0 : 1);
    int slot = older;
    if (slot == fuller && rows < backups_[slot].rows) slot = 1 - slot;
    const int seq = std::max(backups_[0].seq, backups_[1].seq) + 1;
    const std::string tmp = path_ + ".bak.tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    sqlite3_bind_text(db.vacuum, 1, tmp.c_str(), -1, SQLITE_STATIC);
    std::string why = db.Run(db.vacuum) == SQLITE_OK ? StampBackup(tmp, seq) : sqlite3_errmsg(db.conn);
    if (why.empty()) {
        fs::rename(tmp, BackupName(path_, slot), ec);
        if (ec) why = ec.message();
    }
    if (!why.empty()) {
        fs::remove(tmp, ec);
        if (!backupFailing_) Note("backup failed: " + why);
        backupFailing_ = true;
        return;
    }
    SyncPath(FolderOf(path_), O_DIRECTORY);
    backups_[slot] = BackupInfo{seq, rows};
    backupFailing_ = false;
}

void SqliteStore::Work() {
    std::unique_ptr<Db> db;  // its own connection, opened once the file is
    std::uint64_t checkpointed = 0;
    const auto backupEvery = Seconds(config_.backupEverySeconds);
    const auto tick = Seconds(std::min(config_.checkpointEverySeconds, config_.backupEverySeconds));
    auto nextBackup = Clock::now() + backupEvery;
    std::unique_lock lock(wakeMutex_);
    while (!stop_) {
        wakeup_.wait_for(lock, tick, [&] { return stop_ || wake_; });
        if (stop_) break;
        wake_ = false;
        lock.unlock();
        if (!db && connected_) {
            db = Db::Open(path_, false);
            if (db->rc != SQLITE_OK) db.reset();
        }
        if (db) {
            if (auto n = commits_.load(std::memory_order_relaxed); n != checkpointed) {
                // Back-to-back flushes (a fast headless game) never leave the
                // log a moment to start over after a passive checkpoint; past
                // the limit this one waits for the writer and truncates.
                std::error_code ec;
                auto size = fs::file_size(path_ + "-wal", ec);
                int mode = !ec && size > truncateAt_.load() ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE;
                {
                    std::lock_guard ckpt(checkpointMutex_);
                    sqlite3_wal_checkpoint_v2(db->conn, nullptr, mode, nullptr, nullptr);
                }
                checkpointed = n;
                WatchLogSize();
            }
            if (Clock::now() >= nextBackup) {
                BackupWith(*db);
                nextBackup = Clock::now() + backupEvery;
            }
        }
        lock.lock();
    }
}

void SqliteStore::Unsaved(const std::string& why) {
    // Said once a run: a disk at its limit may take some flushes and refuse
    // the next, and the player should not be told every time.
    if (!unsaved_ && !toldUnsaved_) {
        Note("saves are kept in memory only: " + why);
        toldUnsaved_ = true;
    }
    unsaved_ = true;
    nextTry_ = Clock::now() + Seconds(config_.retryEverySeconds);
}

void SqliteStore::Note(std::string line) {
    std::lock_guard lock(notesMutex_);
    notes_.push_back(std::move(line));
    hasNotes_ = true;
}

// The log belongs to the game's thread: the background thread's lines wait here.
void SqliteStore::DrainNotes() {
    if (!hasNotes_.load()) return;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(notesMutex_);
        lines.swap(notes_);
        hasNotes_ = false;
    }
    if (log_)
        for (auto& line : lines) log_->Write(line);
}

}  // namespace regrow
