#pragma once
#include <functional>

namespace regrow::web {

// When the save folder, which lives in memory, is copied into the browser's
// IndexedDB: at most every `everySeconds`, and at once when the page is
// hidden or closed. Each copy first brings the folder to one consistent state
// (every change flushed, the log checkpointed), and the page's glue then
// writes all its files in one IndexedDB transaction, read in the same
// instant: a killed tab loses at most the last interval, never mixes two.
class SaveSync {
public:
    explicit SaveSync(std::function<void()> makeConsistent, double everySeconds = 2)
        : makeConsistent_(std::move(makeConsistent)), every_(everySeconds) {}
    // Each frame, with the page's clock in seconds.
    void Tick(double nowSeconds);
    void Now();
    int copies() const { return copies_; }

private:
    std::function<void()> makeConsistent_;
    double every_;
    double last_ = -1;
    int copies_ = 0;
};

}  // namespace regrow::web
