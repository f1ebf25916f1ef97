#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace regrow {

class DebugLog;

// Lines for the log from any thread; the log belongs to the game's thread,
// which writes them out with Drain.
class NoteQueue {
public:
    void Add(std::string line);
    void Drain(DebugLog* log);

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::atomic<bool> any_{false};
};

}  // namespace regrow
