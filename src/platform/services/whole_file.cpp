#include "platform/services/whole_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace regrow {

bool ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // In pieces of a few kilobytes, with no size asked ahead (a folder's
    // would be nonsense): a character at a time through a stream buffer
    // cost milliseconds in the browser, in the frame that starts a game.
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) out.append(chunk, n);
    const bool read = !std::ferror(f);  // a folder opens, then fails to read
    std::fclose(f);
    if (!read) out.clear();
    return read;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
    const std::string tmp = path + ".tmp";
    bool ok = false;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            ok = static_cast<bool>(out.flush());
        }
    }
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace regrow
