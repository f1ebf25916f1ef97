#include "platform/store/sqlite_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/store/save_connection.h"
#include "platform/store/save_paths.h"
#include "platform/store/text_copy.h"

namespace regrow {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

Clock::duration Seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

std::uint64_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

}  // namespace

SqliteStore::SqliteStore(std::string path, DebugLog* log, const SqliteStoreConfig& config)
    : path_(RealPath(path)),
      log_(log),
      config_(config),
      backups_(path_, notes_),
      opener_(path_, backups_, notes_),
      checkpointer_(path_, config, backups_, notes_) {}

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
    s.checkpointer_.Start();
    s.DrainNotes();
    return store;
}

SqliteStore::~SqliteStore() {
    FlushNow(true);
    checkpointer_.Stop();
    DrainNotes();
    db_.reset();
}

bool SqliteStore::Connect(bool atStart) {
    std::error_code ec;
    const bool existed = fs::exists(path_, ec);
    if (!Guard(atStart, existed)) return false;
    opener_.MatchSideModes();
    auto db = opener_.Open(atStart, existed);
    if (!db) {
        // Retrying would only find the same damage again.
        retry_ = false;
        why_ = "the save file is damaged and cannot be moved aside";
        return false;
    }
    if (db->foreign) {
        retry_ = false;
        why_ = path_ + " " + db->error + "; it is left as it was";
        if (atStart) {
            refusal_ = why_;
            refusedAs_ = Refusal::NotThisGame;
        }
        return false;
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
    if (!Accept(*db, atStart)) return false;
    Attach(std::move(db), existed);
    if (atStart) Recover();
    return true;
}

// One writer per save. A lock that cannot be taken leaves the save as it
// was for the whole run; without one yet, the run waits for a folder it
// can write. Either way a start still plays what the save holds.
bool SqliteStore::Guard(bool atStart, bool existed) {
    switch (lock_.Take(path_)) {
        case SaveLock::State::Taken: return true;
        case SaveLock::State::Held:
            retry_ = false;
            why_ = "the save file " + path_ + " is open in another copy of regrow";
            if (atStart) {
                refusal_ = why_;
                refusedAs_ = Refusal::OpenElsewhere;
            }
            return false;
        case SaveLock::State::Unusable:
            retry_ = false;
            why_ = lock_.why() + "; the save file is left as it was for the rest of this run";
            break;
        case SaveLock::State::NotYet: why_ = lock_.why(); break;
    }
    if (atStart && existed) readFile_ = ReadSaved();
    return false;
}

// Whether the rows of the opened file are the game's to write: at start
// they are read; later, a file that turned up since is written only if it
// holds nothing.
bool SqliteStore::Accept(SaveConnection& db, bool atStart) {
    if (atStart) {
        if (!Load(db.conn)) {
            why_ = db.conn ? sqlite3_errmsg(db.conn) : "the save file cannot be read";
            return false;
        }
        readFile_ = true;
        std::string size;
        if (db.Text("PRAGMA page_size", size) && size != "1024") ConvertPages(db);
    } else if (!readFile_) {
        long long rows = 0;
        if (!db.Number("SELECT count(*) FROM prefs", rows) || rows > 0) {
            retry_ = false;
            why_ = "a save file appeared that this run has not read; it is left as it was";
            return false;
        }
        readFile_ = true;
    }
    return true;
}

// The connection becomes the store's: its commit number, the frame log
// beside it and the checkpoints its commits wake.
void SqliteStore::Attach(std::unique_ptr<SaveConnection> db, bool existed) {
    std::string text;
    std::uint64_t page = 4096;
    if (db->Text("PRAGMA page_size", text)) page = std::stoull(text);
    if (db->Text("PRAGMA user_version", text)) generation_ = static_cast<std::uint32_t>(std::stoul(text));
    fileId_ = InodeOf(path_);
    if (config_.commitEverySeconds > 0) {
        std::error_code ec;
        if (!existed) fs::remove(path_ + "-frames", ec);  // a log of some earlier file
        frames_ = std::make_unique<FrameLog>(path_ + "-frames");
        if (!frames_->ok()) {
            Note("the frame log " + path_ + "-frames cannot be written (" + frames_->error() +
                 "); every change is committed at once");
            frames_.reset();
        }
    }
    nextCommit_ = Clock::now() + Seconds(config_.commitEverySeconds);
    checkpointer_.Attach(*db, page);
    db_ = std::move(db);
}

// A read-only start (or one whose lock cannot be taken) plays from memory
// what the files hold: the rows, then the frames flushed after them.
bool SqliteStore::ReadSaved() {
    auto view = opener_.ReadOnly();
    if (!view.db || !Load(view.db)) return false;
    sqlite3_stmt* stmt = nullptr;
    std::uint32_t version = 0;
    if (sqlite3_prepare_v2(view.db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = static_cast<std::uint32_t>(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    if (auto slot = FrameLog::ReadOnly(path_ + "-frames");
        slot && slot->base == version && slot->fileId == InodeOf(path_))
        Apply(*slot);
    return true;
}

// The frames flushed after the last commit, when a kill cut the run short:
// they belong on top of exactly this file at exactly this commit. A log
// this run cannot write is still read.
void SqliteStore::Recover() {
    auto slot = frames_ ? frames_->Read() : FrameLog::ReadOnly(path_ + "-frames");
    if (!slot || slot->base != generation_ || slot->fileId != fileId_) return;
    Apply(*slot);
    Commit();
}

void SqliteStore::Apply(const FrameLog::Slot& slot) {
    if (slot.erased) EraseAll();
    for (auto& [key, value] : slot.changes) SetString(key, value);
}

// A save written with 4 KB pages, rewritten once with 1 KB pages; a backup
// of it as it was comes first. A kill during the rewrite leaves its journal,
// and the next start finds the file as it was and converts it again.
void SqliteStore::ConvertPages(SaveConnection& db) {
    backups_.Make(db);
    if (backups_.failing()) return;  // no room for a copy: no room to convert either
    if (!db.Exec("PRAGMA journal_mode=DELETE; PRAGMA page_size=1024; VACUUM")) {
        Note("the save file keeps its page size: " + db.error);
    }
    db.Exec("PRAGMA journal_mode=WAL");
    db.rc = SQLITE_OK;
}

using store_text::Same;

SqliteStore::Entries_::iterator SqliteStore::Find(std::string_view key) {
    Looked& looked = looked_[(reinterpret_cast<std::uintptr_t>(key.data()) >> 3) % looked_.size()];
    auto it = looked.at && looked.at == key.data() && looked.it->first == key ? looked.it : entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    looked = {key.data(), it};
    return it;
}

void SqliteStore::Assign(Entries_::value_type& entry, std::string_view value) {
    Entry& e = entry.second;
    if ((e.dirty || e.inDb) && Same(e.value, value)) return;
    store_text::Assign(e.value, value);
    e.stamp = ++stamps_;
    bool dirty = !e.inDb || !Same(e.saved, e.value);
    if (dirty != e.dirty) {
        dirty_ += dirty ? 1 : -1;
        if (dirty && !e.listed) {
            e.listed = true;
            changed_.push_back(&entry);
        }
    }
    e.dirty = dirty;
}

void SqliteStore::SetString(std::string_view key, std::string_view value) { Assign(*Find(key), value); }

// The game stores every record every frame, most of them unchanged: a text
// its writer knows to be the one it stored, under a key nobody wrote since,
// is already there.
void SqliteStore::SetStringAgain(std::string_view key, std::string_view value, bool same, Mark& mark) {
    auto it = Find(key);
    Entry& e = it->second;
    if (same && mark.store == this && mark.stamp != 0 && mark.stamp == e.stamp) return;
    Assign(*it, value);
    // A text that was there already, never set since the file was read,
    // gets its stamp now, so the next same text is known.
    if (e.stamp == 0) e.stamp = ++stamps_;
    mark = {this, e.stamp};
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
    // The rows to delete at the commit: those the new values do not replace.
    for (auto& [key, e] : entries_)
        if (e.inDb) erased_.push_back(key);
    entries_.clear();
    ForgetLooked();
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
    // An erase goes into the log too, and the commit clock starts at the
    // first change logged, not at the last commit: NEW GAME after a while on
    // the menu commits nothing in the frames that enter the game, and a kill
    // after them still finds the world erased.
    const auto now = Clock::now();
    if (frames_ && !logged_ && now >= nextCommit_) nextCommit_ = now + Seconds(config_.commitEverySeconds);
    if (frames_ && !last && !unsaved_ && now < nextCommit_) {
        std::size_t bytes = 0;
        for (auto* changed : changed_)
            if (changed->second.dirty) bytes += changed->first.size() + changed->second.value.size();
        if (bytes <= config_.commitAboveBytes) {
            frames_->Begin(generation_, fileId_, erasePending_);
            for (auto* changed : changed_)
                if (changed->second.dirty) frames_->Add(changed->first, changed->second.value);
            if (frames_->Write()) {
                logged_ = true;
                return;
            }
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
        checkpointer_.Truncate(*db_);
        ok = Write();
    }
    if (ok) {
        if (unsaved_ && !toldSavedAgain_) {
            Note("saving works again");
            toldSavedAgain_ = true;
        }
        unsaved_ = false;
        checkpointer_.Committed(*db_);
    } else {
        Unsaved(db_->error);
    }
    nextCommit_ = Clock::now() + Seconds(config_.commitEverySeconds);
    return ok;
}

bool SqliteStore::Write() {
    SaveConnection& db = *db_;
    const auto before = sqlite3_total_changes64(db.conn);
    int r = db.Run(db.begin);
    // Clearing the table would free every page and allocate them again for
    // the rows written next; only rows nothing replaces are deleted.
    for (std::size_t i = 0; r == SQLITE_OK && erasePending_ && i < erased_.size(); ++i) {
        const std::string& key = erased_[i];
        if (entries_.find(key) != entries_.end()) continue;
        sqlite3_bind_text(db.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        r = db.Run(db.remove);
    }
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
    erased_.clear();
    ++generation_;
    if (frames_) frames_->Clear();
    logged_ = false;
    return true;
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
    ForgetLooked();
    return true;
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

std::uint64_t SqliteStore::walBytes() const {
    if (!db_) return 0;
    int pages = 0, highwater = 0;
    sqlite3_db_status(db_->conn, SQLITE_DBSTATUS_CACHE_WRITE, &pages, &highwater, 0);
    return static_cast<std::uint64_t>(pages) * checkpointer_.frameBytes();
}

void SqliteStore::Checkpoint(bool full) {
    if (!full) {
        checkpointer_.Wake();
        return;
    }
    if (db_ && !unsaved_) Commit();
    if (db_) checkpointer_.Truncate(*db_);
    DrainNotes();
}

void SqliteStore::Backup() {
    if (db_ && !unsaved_) Commit();
    if (db_) backups_.Make(*db_);
    DrainNotes();
}

}  // namespace regrow
