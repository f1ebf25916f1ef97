#pragma once
#include <mutex>
#include <string>

namespace regrow {

class NoteQueue;
class SaveConnection;

// The two backups beside the save, `<save>.bak-0` and `.bak-1`. Either
// thread may make one; the fuller of the two is never replaced by one that
// holds fewer rows, so a new or emptied game never rotates a real one out.
class SaveBackups {
public:
    // What a backup file holds: the number it was stamped with (0 for a
    // missing or damaged file) and its rows.
    struct Info {
        int seq = 0;
        long long rows = 0;
    };

    SaveBackups(std::string save, NoteQueue& notes) : save_(std::move(save)), notes_(notes) {}

    // The number of the newest good backup that holds rows (0 for none), and its name.
    int Best(std::string* from) const;
    // The best backup copied over the save; false when there is none or it failed.
    bool RestoreOver() const;
    // A backup of what `db` has committed, in place of the one that may go.
    void Make(SaveConnection& db);
    // The last backup failed (no room for a copy, most likely).
    bool failing() const;

private:
    std::string save_;
    NoteQueue& notes_;
    mutable std::mutex mutex_;
    Info slots_[2];
    bool known_ = false;
    bool failing_ = false;
};

}  // namespace regrow
