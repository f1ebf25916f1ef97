#pragma once
#include <memory>
#include <string>

struct sqlite3;

namespace regrow {

class NoteQueue;
class SaveBackups;
class SaveConnection;

// Opening the save, and what to do when what is found is not a good save:
// a damaged file is kept aside and the newest good backup takes its place;
// a save that cannot be written is still read.
class SaveOpener {
public:
    SaveOpener(std::string save, SaveBackups& backups, NoteQueue& notes)
        : save_(std::move(save)), backups_(backups), notes_(notes) {}

    // The frame connection. A damaged file (or, at start, an empty one where
    // a backup holds a game) is kept as `<save>.corrupt-<time>` and replaced;
    // nothing when it cannot be moved aside. Otherwise rc and error say
    // whether the connection can be used.
    std::unique_ptr<SaveConnection> Open(bool atStart, bool existed);

    // A read-only look at the save, whatever the folder allows.
    struct ReadOnlyView {
        sqlite3* db = nullptr;
        std::string copy;  // a private folder it reads from, removed with it
        ReadOnlyView() = default;
        ReadOnlyView(ReadOnlyView&& o) noexcept;
        ReadOnlyView& operator=(ReadOnlyView&&) = delete;
        ~ReadOnlyView();
    };
    ReadOnlyView ReadOnly() const;

    // SQLite gives the logs a read-only start makes the save's mode of then;
    // once the save can be written they must be too, or every commit fails.
    void MatchSideModes() const;

private:
    bool SetAside(std::string& kept) const;

    std::string save_;
    SaveBackups& backups_;
    NoteQueue& notes_;
};

}  // namespace regrow
