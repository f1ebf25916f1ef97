#include "platform/store/frame_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/store/text_copy.h"

namespace regrow {

namespace {

constexpr std::uint32_t kMagic = 0x52474632;  // "RGF2"
// The same slot on top of an erased database: a new game's first frames
// reach the log without a commit of their own. An older build ignores it.
constexpr std::uint32_t kMagicErased = 0x52474532;  // "RGE2"
// magic, payload bytes, seq, base, file id, count; the payload; its checksum.
constexpr std::size_t kHeader = 4 + 4 + 8 + 4 + 8 + 4;

void Put(std::string& out, std::uint64_t v, int bytes) {
    char b[8];
    for (int i = 0; i < bytes; ++i) b[i] = static_cast<char>(v >> (8 * i));
    out.append(b, static_cast<std::size_t>(bytes));  // one append: this runs for every key of every frame
}

std::uint64_t Get(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// A 64-bit mix of the slot, eight bytes at a time: it only has to tell a
// whole slot from a torn or stale one, and it runs on every frame.
std::uint64_t Checksum(const char* data, std::size_t n) {
    std::uint64_t h = 0x6a09e667f3bcc908u ^ n;
    auto mix = [&](std::uint64_t w) {
        h = (h ^ w) * 0x9e3779b97f4a7c15u;
        h ^= h >> 29;
    };
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        mix(w);
    }
    std::uint64_t tail = 0;
    for (std::size_t k = 0; i < n; ++i, ++k) tail |= std::uint64_t(static_cast<unsigned char>(data[i])) << (8 * k);
    mix(tail);
    mix(h >> 32);
    return h;
}

}  // namespace

FrameLog::FrameLog(std::string path) : path_(std::move(path)) {
    // Never written through a link: one is a damaged log, and only the link
    // itself makes way for a fresh one.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0 && errno == ELOOP && ::unlink(path_.c_str()) == 0)
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) error_ = std::strerror(errno);
    if (auto last = Read()) seq_ = last->seq;
    // Sized once (sparse where the file system can): a frame's write then
    // never grows the file, which in the browser's in-memory files copies it
    // whole, in the frame that enters the game.
    struct stat st {};
    const auto room = static_cast<off_t>(kSlotBytes + kSlotRoom);
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_size < room) {
        // One that cannot be sized grows at a frame's write instead, as before.
        if (::ftruncate(fd_, room) != 0) return;
    }
}

std::optional<FrameLog::Slot> FrameLog::ReadOnly(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    auto slot = ReadFrom(fd);
    if (fd >= 0) ::close(fd);
    return slot;
}

FrameLog::~FrameLog() {
    if (fd_ >= 0) ::close(fd_);
}

void FrameLog::Begin(std::uint32_t base, std::uint64_t fileId, bool erased) {
    buf_.clear();
    Put(buf_, erased ? kMagicErased : kMagic, 4);
    Put(buf_, 0, 4);  // payload bytes, filled in by Write
    Put(buf_, seq_ + 1, 8);
    Put(buf_, base, 4);
    Put(buf_, fileId, 8);
    Put(buf_, 0, 4);  // count
}

void FrameLog::Add(std::string_view key, std::string_view value) {
    Put(buf_, key.size(), 4);
    store_text::Append(buf_, key);
    Put(buf_, value.size(), 4);
    store_text::Append(buf_, value);
    std::uint32_t count = static_cast<std::uint32_t>(Get(reinterpret_cast<const unsigned char*>(buf_.data()) + 28, 4));
    for (int i = 0; i < 4; ++i) buf_[28 + i] = static_cast<char>((count + 1) >> (8 * i));
}

bool FrameLog::Write() {
    if (fd_ < 0 || buf_.size() + 8 > kSlotBytes) return false;
    const std::uint64_t payload = buf_.size() - kHeader;
    for (int i = 0; i < 4; ++i) buf_[4 + i] = static_cast<char>(payload >> (8 * i));
    Put(buf_, Checksum(buf_.data(), buf_.size()), 8);
    const off_t at = static_cast<off_t>(((seq_ + 1) % 2) * kSlotBytes);
    std::size_t done = 0;
    while (done < buf_.size()) {
        ssize_t n = ::pwrite(fd_, buf_.data() + done, buf_.size() - done, at + static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    ++seq_;
    return true;
}

void FrameLog::Clear() {
    if (fd_ < 0) return;
    // Only the magic: the pages stay the ones already being rewritten.
    const char zero[4] = {};
    for (std::size_t at : {std::size_t(0), kSlotBytes})
        if (::pwrite(fd_, zero, sizeof zero, static_cast<off_t>(at)) != sizeof zero) break;
}

std::optional<FrameLog::Slot> FrameLog::ReadFrom(int fd) {
    std::optional<Slot> best;
    if (fd < 0) return best;
    std::string slot;
    for (int s = 0; s < 2; ++s) {
        unsigned char head[kHeader];
        const off_t at = static_cast<off_t>(s * kSlotBytes);
        if (::pread(fd, head, kHeader, at) != static_cast<ssize_t>(kHeader)) continue;
        const std::uint64_t magic = Get(head, 4);
        if (magic != kMagic && magic != kMagicErased) continue;
        const std::uint64_t payload = Get(head + 4, 4);
        if (kHeader + payload + 8 > kSlotBytes) continue;
        slot.resize(kHeader + payload + 8);
        if (::pread(fd, slot.data(), slot.size(), at) != static_cast<ssize_t>(slot.size())) continue;
        const auto* p = reinterpret_cast<const unsigned char*>(slot.data());
        if (Checksum(slot.data(), kHeader + payload) != Get(p + kHeader + payload, 8)) continue;
        Slot out;
        out.seq = Get(p + 8, 8);
        out.base = static_cast<std::uint32_t>(Get(p + 16, 4));
        out.fileId = Get(p + 20, 8);
        out.erased = magic == kMagicErased;
        const std::uint64_t count = Get(p + 28, 4);
        std::size_t i = kHeader;
        const std::size_t end = kHeader + payload;
        bool whole = true;
        for (std::uint64_t c = 0; c < count && whole; ++c) {
            std::string_view parts[2];
            for (auto& part : parts) {
                if (i + 4 > end) {
                    whole = false;
                    break;
                }
                const std::size_t n = Get(p + i, 4);
                i += 4;
                if (n > end - i) {
                    whole = false;
                    break;
                }
                part = std::string_view(slot.data() + i, n);
                i += n;
            }
            if (whole) out.changes.emplace_back(std::string(parts[0]), std::string(parts[1]));
        }
        if (whole && i == end && (!best || out.seq > best->seq)) best = std::move(out);
    }
    return best;
}

}  // namespace regrow
