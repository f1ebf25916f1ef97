#pragma once
#include <cstddef>

struct sqlite3;

namespace regrow::web {

// The browser compiles each function of the game's code at its first call,
// on the page's only thread: opening the save alone would compile most of
// SQLite in one long task. This runs the kinds of statement the store runs
// on a scratch database file, one a step, so that each step compiles a
// part and the store's own open is short.
class StoreWarmUp {
public:
    StoreWarmUp() = default;
    ~StoreWarmUp();
    StoreWarmUp(const StoreWarmUp&) = delete;
    StoreWarmUp& operator=(const StoreWarmUp&) = delete;
    // One statement; false once all have run (or the database would not open).
    bool Step();

private:
    sqlite3* db_ = nullptr;
    std::size_t next_ = 0;
};

}  // namespace regrow::web
