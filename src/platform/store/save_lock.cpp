/*
 * Take opens the lock file beside the save, checks that it is a plain file and flocks it without
 * waiting. The lock lives on the open descriptor kept in fd_, so it lasts until the destructor
 * closes that.
 */
#include "platform/store/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace regrow {

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);
}

SaveLock::State SaveLock::Take(const std::string& save) {
    if (fd_ >= 0) return State::Taken;
    const std::string name = save + ".lock";
    // O_NONBLOCK: a pipe in its place must not hang the start.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        why_ = "the lock file " + name + " cannot be taken (" +
               (err == ELOOP ? std::string("it is a link") : std::strerror(err)) + ")";
        struct stat st {};
        // With nothing at the name, as when the folder is missing, the answer is NotYet and a
        // later Take can still succeed; a folder or an unreadable file there gives Unusable.
        return ::lstat(name.c_str(), &st) != 0 && err != ELOOP ? State::NotYet : State::Unusable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why_ = "the lock file " + name + " cannot be taken (it is not a plain file)";
        return State::Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return State::Held;
        why_ = "the lock file " + name + " cannot be taken (" + std::strerror(err) + ")";
        return State::Unusable;
    }
    fd_ = fd;
    return State::Taken;
}

}  // namespace regrow
