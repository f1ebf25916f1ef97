/*
 * Path and disk helpers that report no errors: where a system call fails, the caller gets a
 * fallback value or nothing happens.
 */
#include "platform/store/save_paths.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace regrow {

namespace fs = std::filesystem;

std::string FolderOf(const std::string& path) {
    auto parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

void SyncPath(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), O_RDONLY | flags);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string RealPath(const std::string& path) {
    std::error_code ec;
    fs::path p = path;
    // The hop limit ends a loop of links.
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: /a/s pointing to b/t becomes
        // /a/b/t.
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    auto real = fs::weakly_canonical(p, ec);
    return ec ? p.string() : real.string();
}

std::uint64_t FreeBytes(const std::string& folder) {
    struct statvfs st {};
    // A failed call or a zero block count gives 2^40 bytes, so unknown never looks like full.
    if (::statvfs(folder.c_str(), &st) != 0 || st.f_blocks == 0) return std::uint64_t(1) << 40;
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

}  // namespace regrow
