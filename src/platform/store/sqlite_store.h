#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/debug_log.h"
#include "platform/store/checkpointer.h"
#include "platform/store/frame_log.h"
#include "platform/store/note_queue.h"
#include "platform/store/prefs_store.h"
#include "platform/store/save_backups.h"
#include "platform/store/save_lock.h"
#include "platform/store/save_opener.h"
#include "platform/store/store_config.h"

struct sqlite3;

namespace regrow {

class SaveConnection;

// Preferences in one SQLite file. Every value lives in memory; Flush writes
// the keys whose text changed: into the frame log, and about once a second
// into the database in one transaction. A damaged file is moved
// aside and the newest good backup takes its place; a file that cannot be
// written leaves the game running from memory until saving works again.
// Nothing here throws. Destroying the store flushes it.
class SqliteStore : public PrefsStore {
    using Clock = std::chrono::steady_clock;

public:
    static std::unique_ptr<SqliteStore> Open(const std::string& path, DebugLog* log,
                                             const SqliteStoreConfig& config = SqliteStoreConfig());
    ~SqliteStore() override;

    void SetString(std::string_view key, std::string_view value) override;
    void SetStringAgain(std::string_view key, std::string_view value, bool same, Mark& mark) override;
    std::string GetString(std::string_view key) const override;
    std::vector<std::pair<std::string, std::string>> Entries() const override;
    void EraseAll() override;
    void Flush() override;
    void Checkpoint(bool full) override;
    // Copies what was last flushed to <path>.bak-0 / .bak-1, overwriting the older.
    void Backup() override;

    // False while changes only live in memory.
    bool saving() const { return db_ && !unsaved_; }
    // Why the game must not run on this save at all (another copy of the game
    // has it open, or it is some other program's database); "" when it may.
    const std::string& refusal() const { return refusal_; }
    enum class Refusal { None, NotThisGame, OpenElsewhere };
    Refusal refusedAs() const { return refusedAs_; }
    // Rows inserted, replaced or deleted by flushes so far.
    std::uint64_t rowsWritten() const { return rowsWritten_; }
    // Bytes flushes appended to the write-ahead log so far.
    std::uint64_t walBytes() const;

private:
    struct Entry {
        std::string value;
        std::string saved;  // the text in the file, when inDb
        bool inDb = false;
        bool dirty = false;
        bool listed = false;      // in changed_
        std::uint64_t stamp = 0;  // of the set that last changed value; 0 for none
    };
    using Entries_ = std::map<std::string, Entry, std::less<>>;

    SqliteStore(std::string path, DebugLog* log, const SqliteStoreConfig& config);
    bool Connect(bool atStart);
    bool Guard(bool atStart, bool existed);
    bool Accept(SaveConnection& db, bool atStart);
    void Attach(std::unique_ptr<SaveConnection> db, bool existed);
    bool ReadSaved();
    bool Load(sqlite3* conn);
    void ConvertPages(SaveConnection& db);
    void FlushNow(bool last);
    bool Write();
    bool Commit();
    void Recover();
    void Apply(const FrameLog::Slot& slot);
    void Unsaved(const std::string& why);
    void Note(std::string line) { notes_.Add(std::move(line)); }
    void DrainNotes() { notes_.Drain(log_); }

    std::string path_;  // the real file, links resolved
    DebugLog* log_;
    SqliteStoreConfig config_;
    NoteQueue notes_;
    SaveBackups backups_;
    SaveOpener opener_;
    SaveLock lock_;
    std::unique_ptr<SaveConnection> db_;
    Checkpointer checkpointer_;  // after db_: stopped before the connection closes
    Entries_ entries_;
    // The entries last set, by where their key's text lies: the game stores
    // the same keys, named by the same constants, every frame.
    struct Looked {
        const char* at = nullptr;
        Entries_::iterator it;
    };
    std::array<Looked, 32> looked_{};
    void ForgetLooked() { looked_.fill(Looked{}); }
    Entries_::iterator Find(std::string_view key);
    void Assign(Entries_::value_type& entry, std::string_view value);
    std::uint64_t stamps_ = 0;                    // never reused, not even after an erase
    std::vector<Entries_::value_type*> changed_;  // keys set since the last write
    std::string why_;                             // why the file cannot be used, for the player
    std::unique_ptr<FrameLog> frames_;
    std::uint32_t generation_ = 0;  // the database's commit number (its user_version)
    std::uint64_t fileId_ = 0;
    Clock::time_point nextCommit_;
    std::size_t dirty_ = 0;
    bool erasePending_ = false;
    bool logged_ = false;              // the frame log holds changes the database lacks
    std::vector<std::string> erased_;  // keys in the file when erased; pending with erasePending_
    bool unsaved_ = false;
    bool toldUnsaved_ = false, toldSavedAgain_ = false;
    bool retry_ = true;
    bool readFile_ = false;  // what the file held has been loaded (or it held nothing)
    std::string refusal_;
    Refusal refusedAs_ = Refusal::None;
    Clock::time_point nextTry_;
    std::uint64_t rowsWritten_ = 0;
};

}  // namespace regrow
