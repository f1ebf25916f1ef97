#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/debug_log.h"
#include "platform/store/frame_log.h"
#include "platform/store/prefs_store.h"

struct sqlite3;

namespace regrow {

struct SqliteStoreConfig {
    double checkpointEverySeconds = 2;               // background PASSIVE checkpoints
    std::size_t checkpointAfterWalBytes = 4u << 20;  // wakes the background thread early
    double backupEverySeconds = 180;
    double retryEverySeconds = 2;  // while saves only live in memory
    double openRetrySeconds = 3;   // a locked or unreadable save at start
    // Between commits a flush only rewrites the frame log beside the save;
    // 0 makes every flush a database transaction.
    double commitEverySeconds = 1;
    // More changed text than this is committed at once: the frame log is
    // for the few records a frame keeps changing.
    std::size_t commitAboveBytes = 128u << 10;
    // Past this size the background checkpoint waits for the writer and
    // truncates the log; real-time play never gets near it.
    std::uint64_t truncateWalAboveBytes = 32u << 20;
    // No background thread: Flush itself checkpoints (and backs up) on the
    // same schedule. A passive checkpoint on the only connection always
    // finishes, so each one costs at most the log written since the last.
    // Builds without threads (the browser) have no other way.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    bool checkpointOnFrameThread = true;
#else
    bool checkpointOnFrameThread = false;
#endif
};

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
    // Rows inserted, replaced or deleted by flushes so far.
    std::uint64_t rowsWritten() const { return rowsWritten_; }
    // Bytes flushes appended to the write-ahead log so far.
    std::uint64_t walBytes() const;

    // What a backup file holds: the number it was stamped with (0 for a
    // missing or damaged file) and its rows.
    struct BackupInfo {
        int seq = 0;
        long long rows = 0;
    };

private:
    struct Db;
    struct Entry {
        std::string value;
        std::string saved;  // the text in the file, when inDb
        bool inDb = false;
        bool dirty = false;
        bool listed = false;  // in changed_
    };
    using Entries_ = std::map<std::string, Entry, std::less<>>;

    enum class Lock { Taken, Held, Unusable, NotYet };
    struct ReadOnlyView {
        sqlite3* db = nullptr;
        std::string copy;  // a private folder it reads from, removed with it
        ReadOnlyView() = default;
        ReadOnlyView(ReadOnlyView&& o) noexcept : db(std::exchange(o.db, nullptr)), copy(std::move(o.copy)) {}
        ~ReadOnlyView();
    };
    static ReadOnlyView ReadOnlyConnection(const std::string& path);

    SqliteStore(std::string path, DebugLog* log, const SqliteStoreConfig& config);
    Lock TakeLock();
    bool ReadSaved();
    void MatchSideModes() const;
    bool Connect(bool atStart);
    bool Load(sqlite3* conn);
    void WatchLogSize();
    void ConvertPages(Db& db);
    void FlushNow(bool last);
    bool SetAside(std::string& kept);
    int BestBackup(std::string* from) const;
    bool RestoreBackup();
    bool Write();
    bool Commit();
    void Recover();
    void BackupWith(Db& db);
    void Work();
    void CheckpointOnFrame();
    void Unsaved(const std::string& why);
    void Note(std::string line);
    void DrainNotes();

    std::string path_;  // the real file, links resolved
    DebugLog* log_;
    SqliteStoreConfig config_;
    std::unique_ptr<Db> db_;
    Entries_ entries_;
    std::vector<Entries_::value_type*> changed_;  // keys set since the last write
    std::string why_;                             // why the file cannot be used, for the player
    std::unique_ptr<FrameLog> frames_;
    std::uint32_t generation_ = 0;  // the database's commit number (its user_version)
    std::uint64_t fileId_ = 0;
    Clock::time_point nextCommit_;
    std::size_t dirty_ = 0;
    bool erasePending_ = false;
    bool unsaved_ = false;
    bool toldUnsaved_ = false, toldSavedAgain_ = false;
    bool retry_ = true;
    bool readFile_ = false;  // what the file held has been loaded (or it held nothing)
    std::string refusal_;
    int lockFd_ = -1;
    Clock::time_point nextTry_;
    std::uint64_t rowsWritten_ = 0;
    std::uint64_t frameBytes_ = 4096 + 24;
    std::atomic<int> wakeFrames_{1024};
    std::atomic<std::uint64_t> truncateAt_{32u << 20};
    bool truncateNow_ = false;
    Clock::time_point nextCheckpoint_, nextBackup_;  // checkpointOnFrameThread only

    // Shared with the background thread.
    std::thread worker_;
    std::mutex wakeMutex_;
    std::condition_variable wakeup_;
    bool stop_ = false;
    std::atomic<bool> wake_{false};
    std::atomic<bool> connected_{false};
    std::atomic<std::uint64_t> commits_{0};
    std::mutex notesMutex_;
    std::vector<std::string> notes_;  // log lines waiting for the owning thread
    std::atomic<bool> hasNotes_{false};
    std::mutex checkpointMutex_;  // one checkpoint at a time: a second would fail at once
    std::mutex backupMutex_;
    BackupInfo backups_[2];
    bool backupsKnown_ = false;
    bool backupFailing_ = false;
};

}  // namespace regrow
