#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace regrow {

// The debug log. Keeps the lines (headless runs and tests read them back) and
// may echo them to a stream.
class DebugLog {
public:
    void Write(std::string_view line) {
        if (keep_) lines_.emplace_back(line);
        ++count_;
        if (echo_) {
            std::fwrite(line.data(), 1, line.size(), echo_);
            std::fputc('\n', echo_);
        }
    }
    // Writes `line` only the first time `topic` is reported in this run (a
    // damaged save key that several components read says so once).
    void WriteOnce(std::string_view topic, std::string_view line) {
        for (auto& t : onceTopics_)
            if (t == topic) return;
        onceTopics_.emplace_back(topic);
        Write(line);
    }
    void EchoTo(std::FILE* f) { echo_ = f; }
    // Long runs keep only a count, not every line.
    void KeepLines(bool keep) { keep_ = keep; }
    const std::vector<std::string>& lines() const { return lines_; }
    std::size_t count() const { return count_; }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    std::vector<std::string> onceTopics_;
    std::FILE* echo_ = nullptr;
    bool keep_ = true;
    std::size_t count_ = 0;
};

}  // namespace regrow
