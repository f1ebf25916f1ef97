#pragma once
#include <string>

namespace regrow {

// One copy of the game per save: `<save>.lock`, held with flock for as long
// as the process lives, so a killed copy never leaves it behind. flock needs
// no write permission, so a lock file left read-only or by another user
// still locks; anything else in its place (a link, a folder, a pipe, a file
// this user cannot open, any error but "held") is not a lock.
class SaveLock {
public:
    enum class State {
        Taken,
        Held,      // by another copy
        Unusable,  // something that cannot be a lock: the save must never be written
        NotYet,    // none there and none can be made: the folder is missing or unwritable
    };

    SaveLock() = default;
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    State Take(const std::string& save);
    bool taken() const { return fd_ >= 0; }
    // Why it was not taken, for the player.
    const std::string& why() const { return why_; }

private:
    int fd_ = -1;
    std::string why_;
};

}  // namespace regrow
