#include "platform/store/save_opener.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/store/note_queue.h"
#include "platform/store/save_backups.h"
#include "platform/store/save_connection.h"
#include "platform/store/save_paths.h"

namespace regrow {

namespace fs = std::filesystem;

namespace {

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

std::unique_ptr<SaveConnection> SaveOpener::Open(bool atStart, bool existed) {
    std::error_code ec;
    auto db = SaveConnection::Open(save_, true);
    if (db->foreign) return db;
    bool damaged = db->rc != SQLITE_OK && !IsAccessError(db->rc);
    // An empty file (or none) where a backup holds a game lost the game.
    if (atStart && db->rc == SQLITE_OK && db->tables == 0 && backups_.Best(nullptr) > 0) {
        if (!existed) {
            db.reset();
            fs::remove(save_, ec);
            const bool restored = backups_.RestoreOver();
            db = SaveConnection::Open(save_, true);
            if (restored) notes_.Add("save file was missing; restored the last backup");
        } else {
            damaged = true;
        }
    }
    if (!damaged) return db;
    db.reset();  // closed before its files move
    std::string kept;
    if (!SetAside(kept)) return nullptr;
    bool restored = backups_.RestoreOver();
    if (!restored) fs::remove(save_, ec);  // it lives on under its side name
    db = SaveConnection::Open(save_, true);
    if (restored && db->rc != SQLITE_OK && !IsAccessError(db->rc)) {
        db.reset();
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(save_ + side, ec);
        restored = false;
        db = SaveConnection::Open(save_, true);
    }
    notes_.Add("save file was damaged; kept it as " + kept +
               (restored ? " and restored the last backup" : " and started fresh"));
    return db;
}

SaveOpener::ReadOnlyView::ReadOnlyView(ReadOnlyView&& o) noexcept
    : db(std::exchange(o.db, nullptr)), copy(std::move(o.copy)) {}

SaveOpener::ReadOnlyView::~ReadOnlyView() {
    sqlite3_close(db);
    std::error_code ec;
    if (!copy.empty()) fs::remove_all(copy, ec);
}

// SQLite reads a save read-only only where it can find or make the log's
// index beside it. In a folder it cannot write, a save with no log is read
// as it stands; one with a log, from a private copy of the two.
SaveOpener::ReadOnlyView SaveOpener::ReadOnly() const {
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
    if (open(save_, SQLITE_OPEN_READONLY)) return view;
    const int rc = sqlite3_errcode(view.db) & 0xff;
    if (rc != SQLITE_READONLY && rc != SQLITE_CANTOPEN) {
        sqlite3_close(view.db);
        view.db = nullptr;
        return view;
    }
    std::error_code ec;
    const auto log = fs::file_size(save_ + "-wal", ec);
    if ((ec || log == 0) && open(FileUri(save_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) return view;
    std::string folder = (fs::temp_directory_path(ec) / "regrow-read-XXXXXX").string();
    if (!::mkdtemp(folder.data())) folder.clear();
    view.copy = folder;
    if (!folder.empty() && fs::copy_file(save_, folder + "/save.db", ec) &&
        (!fs::exists(save_ + "-wal", ec) || fs::copy_file(save_ + "-wal", folder + "/save.db-wal", ec)) &&
        open(folder + "/save.db", SQLITE_OPEN_READWRITE))
        return view;
    sqlite3_close(view.db);
    view.db = nullptr;
    return view;
}

void SaveOpener::MatchSideModes() const {
    struct stat save {};
    if (::stat(save_.c_str(), &save) != 0) return;
    for (const char* side : {"-wal", "-shm"}) {
        const int fd = ::open((save_ + side).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        const mode_t writable = save.st_mode & 0222;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & writable) != writable)
            ::fchmod(fd, (st.st_mode | writable) & 07777);
        ::close(fd);
    }
}

// Keeps the damaged file (and its log) under a side name while the save
// keeps its own: a link, or a copy where links cannot be made.
bool SaveOpener::SetAside(std::string& kept) const {
    const std::string stamp = save_ + ".corrupt-" + std::to_string(std::time(nullptr));
    kept = stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(kept, ec) || fs::is_symlink(kept, ec); ++n) kept = stamp + "." + std::to_string(n);
    auto keep = [&](const std::string& from, const std::string& to) {
        if (::link(from.c_str(), to.c_str()) == 0) return true;
        std::error_code copyEc;
        return fs::copy_file(from, to, copyEc) && !copyEc;
    };
    if (fs::exists(save_, ec) && !keep(save_, kept)) return false;
    // Its logs go aside for good: they must never meet the restored file.
    for (const char* side : {"-wal", "-journal", "-frames"}) {
        if (!fs::exists(save_ + side, ec)) continue;
        fs::rename(save_ + side, kept + side, ec);
        if (ec) return false;
    }
    fs::remove(save_ + "-shm", ec);
    SyncPath(FolderOf(save_), O_DIRECTORY);
    return true;
}

}  // namespace regrow
