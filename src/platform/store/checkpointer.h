#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/store/store_config.h"

namespace regrow {

class NoteQueue;
class SaveBackups;
class SaveConnection;

// Keeps the write-ahead log small and the backups coming: a background
// thread on a connection of its own, woken by the frame connection's
// commits, or (builds without threads) the frame's own commits on the same
// schedule. The log is checkpointed well before it could take the room the
// main file needs to grow.
class Checkpointer {
    using Clock = std::chrono::steady_clock;

public:
    Checkpointer(std::string save, const SqliteStoreConfig& config, SaveBackups& backups, NoteQueue& notes);
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void Start();
    void Stop();
    // The frame connection is open: its commits wake the checkpoints.
    void Attach(SaveConnection& db, std::uint64_t pageBytes);
    // After each commit on the frame connection.
    void Committed(SaveConnection& db);
    // A passive checkpoint soon.
    void Wake();
    // Waits for any other checkpoint and gives the log's room back.
    void Truncate(SaveConnection& db);
    // What one page costs in the log.
    std::uint64_t frameBytes() const { return frameBytes_; }

private:
    void Work();
    void OnFrame(SaveConnection& db);
    void WatchLogSize();
    int Mode() const;

    const std::string save_;
    const SqliteStoreConfig config_;
    SaveBackups& backups_;
    NoteQueue& notes_;
    std::uint64_t frameBytes_ = 4096 + 24;
    std::atomic<int> wakeFrames_{1024};
    std::atomic<std::uint64_t> truncateAt_{32u << 20};
    bool truncateNow_ = false;                       // the frame thread's own
    Clock::time_point nextCheckpoint_, nextBackup_;  // checkpointOnFrameThread only

    // Shared with the background thread.
    std::thread worker_;
    std::mutex wakeMutex_;
    std::condition_variable wakeup_;
    bool stop_ = false;
    std::atomic<bool> wake_{false};
    std::atomic<bool> attached_{false};
    std::atomic<std::uint64_t> commits_{0};
    std::mutex checkpointMutex_;  // one checkpoint at a time: a second would fail at once
};

}  // namespace regrow
