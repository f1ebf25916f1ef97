/*
 * Add collects lines under a mutex; Drain swaps them out and writes them after unlocking, so a
 * slow log doesn't hold up Add.
 */
#include "platform/store/note_queue.h"

#include "platform/services/debug_log.h"

namespace regrow {

void NoteQueue::Add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    any_ = true;
}

void NoteQueue::Drain(DebugLog* log) {
    if (!any_.load()) return;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(lines_);
        any_ = false;
    }
    // With a null log the lines already taken are dropped.
    if (log)
        for (auto& line : lines) log->Write(line);
}

}  // namespace regrow
