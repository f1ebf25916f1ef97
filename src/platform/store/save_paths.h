#pragma once
#include <cstdint>
#include <string>

namespace regrow {

// Where the save's files live, and how they are made durable.
std::string FolderOf(const std::string& path);
// fsync of a file or (with O_DIRECTORY) a folder; nothing when it cannot be opened.
void SyncPath(const std::string& path, int flags);
// Links are followed once, here: moving a damaged save aside, the log-size
// check and the backups then all work on the file itself.
std::string RealPath(const std::string& path);
// Free bytes where the save lives; a lot when that cannot be told.
std::uint64_t FreeBytes(const std::string& folder);

}  // namespace regrow
