#pragma once
#include <grp.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace regrow::test {

// Permissions stop a player but not root, so a check of an unwritable file
// run as root plays as this user instead.
constexpr uid_t kPlayerId = 65534;

inline bool IsRoot() { return ::geteuid() == 0; }
inline uid_t PlayerId() { return IsRoot() ? kPlayerId : ::geteuid(); }

// Hands `folder` and everything in it to the player the game runs as.
inline void GiveToPlayer(const std::filesystem::path& folder) {
    if (!IsRoot()) return;
    std::error_code ec;
    if (::chown(folder.c_str(), kPlayerId, kPlayerId) != 0) return;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
        if (::lchown(e.path().c_str(), kPlayerId, kPlayerId) != 0) return;
}

// In a forked child only (async-signal-safe): become the player when root.
inline bool BecomePlayer() {
    if (!IsRoot()) return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kPlayerId) == 0 && ::setuid(kPlayerId) == 0;
}

}  // namespace regrow::test
