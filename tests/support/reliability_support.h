#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/debug_log.h"
#include "platform/store/frame_log.h"
#include "platform/store/record_json.h"
#include "records/data.h"
#include "records/planted_trees.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace regrow::test {

namespace fs = std::filesystem;

inline int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// A private copy of the built binary (or of $REGROW_RELIABILITY_BINARY), so
// that a build running beside the tests never swaps it out under a run.
inline const std::string& GameBinary() {
    static TempFolder folder;
    static const std::string path = [] {
        const char* other = std::getenv("REGROW_RELIABILITY_BINARY");
        const std::string from = other && *other ? other : REGROW_BINARY;
        const std::string copy = folder / "regrow";
        std::error_code ec;
        // Reachable by the unprivileged player some checks run it as.
        fs::permissions(folder.path(),
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec,
                        ec);
        for (int attempt = 0; attempt < 60; ++attempt) {
            if (fs::copy_file(from, copy, fs::copy_options::overwrite_existing, ec) &&
                std::system((copy + " --help >/dev/null 2>&1").c_str()) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        return copy;
    }();
    return path;
}

// The game binary, run with its output into two files. `beforeExec` runs in
// the child between fork and exec (async-signal-safe calls only).
class GameProcess {
public:
    GameProcess(const std::vector<std::string>& args, const std::string& out, const std::string& err,
                const std::function<void()>& beforeExec = {}) {
        std::vector<std::string> all{GameBinary()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(outFd, 1);
            ::dup2(errFd, 2);
            const int devNull = ::open("/dev/null", O_RDONLY);
            if (devNull >= 0) ::dup2(devNull, 0);
            if (beforeExec) beforeExec();
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(outFd);
        ::close(errFd);
    }
    ~GameProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    // The wait status once the process has ended by itself within `limit`.
    std::optional<int> WaitFor(std::chrono::steady_clock::duration limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                return status;
            }
            if (r < 0) return std::nullopt;
            if (std::chrono::steady_clock::now() >= until) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    int Kill() {
        ::kill(pid_, SIGKILL);
        return Wait();
    }
    int Wait() {
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
};

// Polls `file` until it holds `text`; false after `limit`.
inline bool WaitForText(const std::string& file, const std::string& text, std::chrono::steady_clock::duration limit,
                        const GameProcess* alive = nullptr) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (ReadFile(file).find(text) != std::string::npos) return true;
        if (alive && ::kill(alive->pid(), 0) != 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ReadFile(file).find(text) != std::string::npos;
}

struct StoreSnapshot {
    bool opened = false;
    std::string check;  // PRAGMA quick_check
    std::map<std::string, std::string> rows;
};

// A store file as it would be found at the next start, read from a copy so
// the original (and its log) stay untouched. With no `scratch`, the file of a
// running game is read in place, through SQLite's own locking.
inline StoreSnapshot ReadStore(const std::string& db, const std::string& scratch = {}) {
    StoreSnapshot snap;
    std::string file = db;
    int flags = SQLITE_OPEN_READONLY;
    if (!scratch.empty()) {
        std::error_code ec;
        fs::remove_all(scratch, ec);
        fs::create_directories(scratch, ec);
        file = scratch + "/copy.db";
        if (!fs::copy_file(db, file, ec)) return snap;
        for (const char* side : {"-wal", "-journal"})
            if (fs::exists(db + side)) fs::copy_file(db + side, file + side, ec);
        flags = SQLITE_OPEN_READWRITE;
    }
    sqlite3* conn = nullptr;
    if (sqlite3_open_v2(file.c_str(), &conn, flags, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(conn, 2000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(conn, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            snap.check = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        stmt = nullptr;
        if (snap.check == "ok" &&
            sqlite3_prepare_v2(conn, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
            snap.opened = true;
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                auto* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                snap.rows[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
                    std::string(v ? v : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(conn);
    return snap;
}

// What the next start plays: the rows with the frame log flushed after
// them on top, when it follows exactly that commit of that file (a new
// game's erase is in the log until its first commit).
inline StoreSnapshot ReadPlayed(const std::string& db, const std::string& scratch) {
    StoreSnapshot snap = ReadStore(db, scratch);
    if (!snap.opened) return snap;
    sqlite3* conn = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::uint32_t version = 0;
    if (sqlite3_open_v2((scratch + "/copy.db").c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(conn, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = static_cast<std::uint32_t>(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(conn);
    struct stat st {};
    const auto slot = FrameLog::ReadOnly(db + "-frames");
    if (!slot || ::stat(db.c_str(), &st) != 0 || slot->base != version ||
        slot->fileId != static_cast<std::uint64_t>(st.st_ino))
        return snap;
    if (slot->erased) snap.rows.clear();
    for (const auto& [key, value] : slot->changes) snap.rows[key] = value;
    return snap;
}

// The stored record under `key`, read the way the game reads it; nothing
// when absent or damaged (`log` gets the damage line).
template <class R>
std::optional<R> StoredRecord(const std::map<std::string, std::string>& rows, std::string_view key, DebugLog* log) {
    auto it = rows.find(std::string(key));
    if (it == rows.end()) return std::nullopt;
    return ReadRecord<R>(it->second, RecordContext{nullptr, nullptr, log}, key);
}

}  // namespace regrow::test
