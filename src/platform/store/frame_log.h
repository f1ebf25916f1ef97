#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace regrow {

// What a frame changed since the last commit to the database, kept in a
// small file beside it: two slots written in turn, each whole with its
// checksum, so a kill during one write leaves the other. Each slot is
// rewritten in place, so the file system sees the same few pages again and
// again instead of a growing log.
class FrameLog {
public:
    struct Slot {
        std::uint64_t seq = 0;
        std::uint32_t base = 0;    // the database's commit number the changes go on top of
        std::uint64_t fileId = 0;  // which database file (its inode)
        bool erased = false;       // every row of the database goes before the changes apply
        std::vector<std::pair<std::string, std::string>> changes;
    };
    static constexpr std::size_t kSlotBytes = 256u << 10;
    // What the second slot usually takes; more grows the file as it must.
    static constexpr std::size_t kSlotRoom = 64u << 10;

    explicit FrameLog(std::string path);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Why the log could not be opened, when !ok().
    const std::string& error() const { return error_; }
    // Starts a slot; Add each change, then Write. False when it does not fit
    // or cannot be written: the caller commits instead.
    void Begin(std::uint32_t base, std::uint64_t fileId, bool erased = false);
    void Add(std::string_view key, std::string_view value);
    bool Write();
    // After a commit: no slot holds anything the database lacks.
    void Clear();
    // The newest whole slot, if any.
    std::optional<Slot> Read() const { return ReadFrom(fd_); }
    // The same from a log this run cannot write.
    static std::optional<Slot> ReadOnly(const std::string& path);

private:
    static std::optional<Slot> ReadFrom(int fd);

    std::string path_;
    std::string error_;
    int fd_ = -1;
    std::uint64_t seq_ = 0;
    std::string buf_;  // kept between frames: no allocation once it has grown
};

}  // namespace regrow
