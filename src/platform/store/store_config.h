#pragma once
#include <cstddef>
#include <cstdint>

namespace regrow {

struct SqliteStoreConfig {
    double checkpointEverySeconds = 2;               // background PASSIVE checkpoints
    std::size_t checkpointAfterWalBytes = 4u << 20;  // wakes the background thread early
    double backupEverySeconds = 180;
    double retryEverySeconds = 2;  // while saves only live in memory
    double openRetrySeconds = 3;   // a locked or unreadable save at start
    // Between commits a flush only rewrites the frame log beside the save;
    // 0 makes every flush a database transaction.
    double commitEverySeconds = 1;
    // More changed text than this is committed at once: the frame log is
    // for the few records a frame keeps changing.
    std::size_t commitAboveBytes = 128u << 10;
    // Past this size the background checkpoint waits for the writer and
    // truncates the log; real-time play never gets near it.
    std::uint64_t truncateWalAboveBytes = 32u << 20;
    // No background thread: Flush itself checkpoints (and backs up) on the
    // same schedule. A passive checkpoint on the only connection always
    // finishes, so each one costs at most the log written since the last.
    // Builds without threads (the browser) have no other way.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    bool checkpointOnFrameThread = true;
#else
    bool checkpointOnFrameThread = false;
#endif
};

}  // namespace regrow
