#include "platform/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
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
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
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

// The number a good backup was stamped with; 0 for a missing or damaged file.
int BackupSeq(const std::string& file) {
    sqlite3* conn = nullptr;
    int seq = 0;
    if (sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        bool ok = sqlite3_prepare_v2(conn, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
                  sqlite3_step(stmt) == SQLITE_ROW &&
                  std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
        sqlite3_finalize(stmt);
        stmt = nullptr;
        if (ok && sqlite3_prepare_v2(conn, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            seq = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(conn);
    return seq;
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
    int Run(sqlite3_stmt* stmt) {
        int r = sqlite3_step(stmt);
        while (r == SQLITE_ROW) r = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return r == SQLITE_DONE ? SQLITE_OK : r;
    }

    // Opens and checks `path`; the frame connection also sets the file up for
    // writing. On failure rc and error say why.
    static std::unique_ptr<Db> Open(const std::string& path, bool frame) {
        auto db = std::make_unique<Db>();
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (frame ? SQLITE_OPEN_CREATE : 0);
        int r = sqlite3_open_v2(path.c_str(), &db->conn, flags, nullptr);
        if (r != SQLITE_OK) {
            db->Fail(r);
            return db;
        }
        sqlite3_busy_timeout(db->conn, 1000);
        // A damaged file must reach its side name as it was found.
        sqlite3_db_config(db->conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        if (sqlite3_db_readonly(db->conn, "main") == 1) {
            db->Fail(SQLITE_READONLY, "the save file is read-only");
            return db;
        }
        std::string check, mode;
        if (frame) {
            if (!db->Text("PRAGMA quick_check", check)) return db;
            if (check != "ok") {
                db->Fail(SQLITE_CORRUPT, check);
                return db;
            }
            if (!db->Text("PRAGMA journal_mode=WAL", mode)) return db;
            if (mode != "wal") {
                db->Fail(SQLITE_CANTOPEN, "the save folder cannot hold a write-ahead log");
                return db;
            }
            // wal_autocheckpoint=0: checkpoints belong to the background thread.
            if (!db->Exec("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)") ||
                !db->Prepare("BEGIN IMMEDIATE", &db->begin) || !db->Prepare("COMMIT", &db->commit) ||
                !db->Prepare("ROLLBACK", &db->rollback) ||
                // An upsert rewrites the row where it is; OR REPLACE would move it
                // and touch the key index too: about 3.5x the log per frame.
                !db->Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2)"
                             " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                             &db->upsert) ||
                !db->Prepare("DELETE FROM prefs", &db->clear))
                return db;
        }
        // Reading once puts the connection on the log, or it has nothing to checkpoint.
        if (!frame && !db->Text("PRAGMA schema_version", check)) return db;
        if (!db->Prepare("VACUUM INTO ?1", &db->vacuum)) return db;
        sqlite3_db_config(db->conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
        return db;
    }
};

SqliteStore::SqliteStore(std::string path, DebugLog* log, const SqliteStoreConfig& config)
    : path_(std::move(path)), log_(log), config_(config) {}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, DebugLog* log,
                                               const SqliteStoreConfig& config) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(path, log, config));
    store->Connect(true);
    if (config.checkpointOnFrameThread) {
        store->nextCheckpoint_ = Clock::now() + Seconds(config.checkpointEverySeconds);
        store->nextBackup_ = Clock::now() + Seconds(config.backupEverySeconds);
        store->DrainNotes();
        return store;
    }
    try {
        store->worker_ = std::thread(&SqliteStore::Work, store.get());
    } catch (const std::system_error& e) {
        store->Note(std::string("background checkpoints and backups are off: ") + e.what());
    }
    store->DrainNotes();
    return store;
}

SqliteStore::~SqliteStore() {
    Flush();
    {
        std::lock_guard lock(wakeMutex_);
        stop_ = true;
    }
    wakeup_.notify_all();
    if (worker_.joinable()) worker_.join();
    DrainNotes();
}

bool SqliteStore::Connect(bool load) {
    auto db = Db::Open(path_, true);
    if (db->rc != SQLITE_OK && !IsAccessError(db->rc)) {
        db.reset();  // closed before its files move
        const std::string stamp = path_ + ".corrupt-" + std::to_string(std::time(nullptr));
        std::string kept = stamp;
        std::error_code ec;
        for (int n = 2; fs::exists(kept, ec); ++n) kept = stamp + "." + std::to_string(n);
        fs::rename(path_, kept, ec);
        if (ec) {
            // Retrying would only find the same damage again.
            retry_ = false;
            Unsaved("the save file is damaged and cannot be moved aside (" + ec.message() + ")");
            return false;
        }
        for (const char* side : {"-wal", "-shm"}) fs::rename(path_ + side, kept + side, ec);
        bool restored = RestoreBackup();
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
    if (db->rc != SQLITE_OK) {
        Unsaved(db->error);
        return false;
    }
    if (load) {
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(db->conn, "SELECT key, value FROM prefs", -1, &all, nullptr) == SQLITE_OK) {
            while (sqlite3_step(all) == SQLITE_ROW) {
                auto text = [&](int col) {
                    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(all, col));
                    return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(all, col)));
                };
                std::string value = text(1);
                entries_[text(0)] = Entry{value, value, true, false};
            }
        }
        sqlite3_finalize(all);
    }
    std::string pageSize;
    if (db->Text("PRAGMA page_size", pageSize)) frameBytes_ = std::stoull(pageSize) + 24;
    wakeFrames_ = static_cast<int>(std::max<std::uint64_t>(1, config_.checkpointAfterWalBytes / frameBytes_));
    // Replaces automatic checkpoints: it only wakes the background thread. No
    // mutex on the frame path; a missed wake-up is caught by the timer.
    sqlite3_wal_hook(
        db->conn,
        [](void* self, sqlite3*, const char*, int frames) {
            auto* store = static_cast<SqliteStore*>(self);
            if (frames >= store->wakeFrames_ && !store->wake_.exchange(true)) store->wakeup_.notify_one();
            return SQLITE_OK;
        },
        this);
    db_ = std::move(db);
    connected_ = true;
    return true;
}

bool SqliteStore::RestoreBackup() {
    int best = 0;
    std::string from;
    for (int slot : {0, 1}) {
        int seq = BackupSeq(BackupName(path_, slot));
        if (seq > best) best = seq, from = BackupName(path_, slot);
    }
    if (from.empty()) return false;
    const std::string tmp = path_ + ".restore";
    std::error_code ec;
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        SyncPath(tmp, 0);
        fs::rename(tmp, path_, ec);
    }
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    Entry& e = it->second;
    if (e.value == value && (e.dirty || e.inDb)) return;
    e.value.assign(value);
    bool dirty = !e.inDb || e.saved != e.value;
    if (dirty != e.dirty) dirty_ += dirty ? 1 : -1;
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
    dirty_ = 0;
    erasePending_ = true;
}

void SqliteStore::Flush() {
    DrainNotes();
    if (dirty_ == 0 && !erasePending_) return;
    if (unsaved_ && (!retry_ || Clock::now() < nextTry_)) return;
    if (!db_ && !Connect(false)) {
        DrainNotes();
        return;
    }
    if (Write()) {
        if (unsaved_ && !toldSavedAgain_) {
            Note("saving works again");
            toldSavedAgain_ = true;
        }
        unsaved_ = false;
        if (config_.checkpointOnFrameThread) CheckpointOnFrame();
    } else {
        Unsaved(db_->error);
    }
    DrainNotes();
}

void SqliteStore::CheckpointOnFrame() {
    const auto now = Clock::now();
    if (wake_.exchange(false) || now >= nextCheckpoint_) {
        std::error_code ec;
        auto size = fs::file_size(path_ + "-wal", ec);
        int mode = !ec && size > config_.truncateWalAboveBytes ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE;
        sqlite3_wal_checkpoint_v2(db_->conn, nullptr, mode, nullptr, nullptr);
        nextCheckpoint_ = now + Seconds(config_.checkpointEverySeconds);
    }
    if (now >= nextBackup_) {
        BackupWith(*db_);
        nextBackup_ = Clock::now() + Seconds(config_.backupEverySeconds);
    }
}

bool SqliteStore::Write() {
    Db& db = *db_;
    const auto before = sqlite3_total_changes64(db.conn);
    int r = db.Run(db.begin);
    if (r == SQLITE_OK && erasePending_) r = db.Run(db.clear);
    for (auto it = entries_.begin(); r == SQLITE_OK && it != entries_.end(); ++it) {
        if (!it->second.dirty) continue;
        const std::string& key = it->first;
        const std::string& value = it->second.value;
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
    for (auto& [key, e] : entries_) {
        if (!e.dirty) continue;
        e.saved = e.value;
        e.inDb = true;
        e.dirty = false;
    }
    dirty_ = 0;
    erasePending_ = false;
    commits_.fetch_add(1, std::memory_order_relaxed);
    return true;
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
    if (db_) sqlite3_wal_checkpoint_v2(db_->conn, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    DrainNotes();
}

void SqliteStore::Backup() {
    if (db_) BackupWith(*db_);
    DrainNotes();
}

// Written under a temporary name and renamed, so a backup cut short never
// replaces a good one.
void SqliteStore::BackupWith(Db& db) {
    std::lock_guard lock(backupMutex_);
    if (backupSeq_ < 0) backupSeq_ = std::max(BackupSeq(BackupName(path_, 0)), BackupSeq(BackupName(path_, 1)));
    const int seq = backupSeq_ + 1;
    const std::string tmp = path_ + ".bak.tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    sqlite3_bind_text(db.vacuum, 1, tmp.c_str(), -1, SQLITE_STATIC);
    std::string why = db.Run(db.vacuum) == SQLITE_OK ? StampBackup(tmp, seq) : sqlite3_errmsg(db.conn);
    if (why.empty()) {
        fs::rename(tmp, BackupName(path_, seq), ec);
        if (ec) why = ec.message();
    }
    if (!why.empty()) {
        fs::remove(tmp, ec);
        if (!backupFailing_) Note("backup failed: " + why);
        backupFailing_ = true;
        return;
    }
    SyncPath(FolderOf(path_), O_DIRECTORY);
    backupSeq_ = seq;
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
                int mode = !ec && size > config_.truncateWalAboveBytes ? SQLITE_CHECKPOINT_TRUNCATE
                                                                       : SQLITE_CHECKPOINT_PASSIVE;
                sqlite3_wal_checkpoint_v2(db->conn, nullptr, mode, nullptr, nullptr);
                checkpointed = n;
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
