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
#include <vector>

#include "platform/services/debug_log.h"
#include "platform/store/prefs_store.h"

namespace regrow {

struct SqliteStoreConfig {
    double checkpointEverySeconds = 2;                // background PASSIVE checkpoints
    std::size_t checkpointAfterWalBytes = 4u << 20;   // wakes the background thread early
    double backupEverySeconds = 180;
    double retryEverySeconds = 2;                     // while saves only live in memory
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
// the keys whose text changed, in one transaction. A damaged file is moved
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
    // Rows inserted, replaced or deleted by flushes so far.
    std::uint64_t rowsWritten() const { return rowsWritten_; }
    // Bytes flushes appended to the write-ahead log so far.
    std::uint64_t walBytes() const;

private:
    struct Db;
    struct Entry {
        std::string value;
        std::string saved;  // the text in the file, when inDb
        bool inDb = false;
        bool dirty = false;
    };

    SqliteStore(std::string path, DebugLog* log, const SqliteStoreConfig& config);
    bool Connect(bool load);
    bool RestoreBackup();
    bool Write();
    void BackupWith(Db& db);
    void Work();
    void CheckpointOnFrame();
    void Unsaved(const std::string& why);
    void Note(std::string line);
    void DrainNotes();

    std::string path_;
    DebugLog* log_;
    SqliteStoreConfig config_;
    std::unique_ptr<Db> db_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::size_t dirty_ = 0;
    bool erasePending_ = false;
    bool unsaved_ = false;
    bool toldUnsaved_ = false, toldSavedAgain_ = false;
    bool retry_ = true;
    Clock::time_point nextTry_;
    std::uint64_t rowsWritten_ = 0;
    std::uint64_t frameBytes_ = 4096 + 24;
    int wakeFrames_ = 1024;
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
    std::mutex backupMutex_;
    int backupSeq_ = -1;  // newest backup number, -1 until looked up
    bool backupFailing_ = false;
};

}  // namespace regrow
