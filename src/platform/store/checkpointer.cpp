#include "platform/store/checkpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/store/note_queue.h"
#include "platform/store/save_backups.h"
#include "platform/store/save_connection.h"
#include "platform/store/save_paths.h"

namespace regrow {

namespace fs = std::filesystem;

namespace {

std::chrono::steady_clock::duration Seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

}  // namespace

Checkpointer::Checkpointer(std::string save, const SqliteStoreConfig& config, SaveBackups& backups, NoteQueue& notes)
    : save_(std::move(save)), config_(config), backups_(backups), notes_(notes) {}

Checkpointer::~Checkpointer() { Stop(); }

void Checkpointer::Start() {
    if (config_.checkpointOnFrameThread) {
        nextCheckpoint_ = Clock::now() + Seconds(config_.checkpointEverySeconds);
        nextBackup_ = Clock::now() + Seconds(config_.backupEverySeconds);
        return;
    }
    try {
        worker_ = std::thread(&Checkpointer::Work, this);
    } catch (const std::system_error& e) {
        notes_.Add(std::string("background checkpoints and backups are off: ") + e.what());
    }
}

void Checkpointer::Stop() {
    {
        std::lock_guard lock(wakeMutex_);
        stop_ = true;
    }
    wakeup_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void Checkpointer::Attach(SaveConnection& db, std::uint64_t pageBytes) {
    frameBytes_ = pageBytes + 24;
    WatchLogSize();
    // Replaces automatic checkpoints: it only wakes the background thread. No
    // mutex on the frame path; a missed wake-up is caught by the timer.
    sqlite3_wal_hook(
        db.conn,
        [](void* self, sqlite3*, const char*, int frames) {
            auto* c = static_cast<Checkpointer*>(self);
            if (frames >= c->wakeFrames_.load(std::memory_order_relaxed) && !c->wake_.exchange(true))
                c->wakeup_.notify_one();
            // Flushing faster than the background thread can keep up with (a
            // headless game): the frame thread starts the log over itself.
            if (static_cast<std::uint64_t>(frames) * c->frameBytes_ > c->truncateAt_.load(std::memory_order_relaxed))
                c->truncateNow_ = true;
            return SQLITE_OK;
        },
        this);
    attached_ = true;
}

void Checkpointer::Committed(SaveConnection& db) {
    commits_.fetch_add(1, std::memory_order_relaxed);
    if (truncateNow_) {
        truncateNow_ = false;
        Truncate(db);  // a background checkpoint would make this one fail
    }
    if (config_.checkpointOnFrameThread) OnFrame(db);
}

void Checkpointer::Wake() {
    if (config_.checkpointOnFrameThread) {
        nextCheckpoint_ = Clock::now();
        return;
    }
    wake_ = true;
    wakeup_.notify_one();
}

void Checkpointer::Truncate(SaveConnection& db) {
    std::lock_guard lock(checkpointMutex_);
    sqlite3_wal_checkpoint_v2(db.conn, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// Back-to-back flushes (a fast headless game) never leave the log a moment
// to start over after a passive checkpoint; past the limit a checkpoint
// waits for the writer and truncates.
int Checkpointer::Mode() const {
    std::error_code ec;
    auto size = fs::file_size(save_ + "-wal", ec);
    return !ec && size > truncateAt_.load() ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE;
}

void Checkpointer::OnFrame(SaveConnection& db) {
    const auto now = Clock::now();
    if (wake_.exchange(false) || now >= nextCheckpoint_) {
        sqlite3_wal_checkpoint_v2(db.conn, nullptr, Mode(), nullptr, nullptr);
        nextCheckpoint_ = now + Seconds(config_.checkpointEverySeconds);
        WatchLogSize();
    }
    if (now >= nextBackup_) {
        backups_.Make(db);
        nextBackup_ = Clock::now() + Seconds(config_.backupEverySeconds);
    }
}

// On a small disk saving would otherwise stop for good.
void Checkpointer::WatchLogSize() {
    const std::uint64_t room = FreeBytes(FolderOf(save_));
    const std::uint64_t wakeAt = std::min<std::uint64_t>(config_.checkpointAfterWalBytes, room / 8);
    const std::uint64_t truncateAt = std::min<std::uint64_t>(config_.truncateWalAboveBytes, room / 4);
    wakeFrames_.store(static_cast<int>(std::max<std::uint64_t>(1, wakeAt / frameBytes_)), std::memory_order_relaxed);
    truncateAt_.store(truncateAt, std::memory_order_relaxed);
}

void Checkpointer::Work() {
    std::unique_ptr<SaveConnection> db;  // its own connection, opened once the file is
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
        if (!db && attached_) {
            db = SaveConnection::Open(save_, false);
            if (db->rc != SQLITE_OK) db.reset();
        }
        if (db) {
            if (auto n = commits_.load(std::memory_order_relaxed); n != checkpointed) {
                const int mode = Mode();
                {
                    std::lock_guard ckpt(checkpointMutex_);
                    sqlite3_wal_checkpoint_v2(db->conn, nullptr, mode, nullptr, nullptr);
                }
                checkpointed = n;
                WatchLogSize();
            }
            if (Clock::now() >= nextBackup) {
                backups_.Make(*db);
                nextBackup = Clock::now() + backupEvery;
            }
        }
        lock.lock();
    }
}

}  // namespace regrow
