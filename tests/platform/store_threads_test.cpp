// The store's parts that two threads share: the notes the background thread
// leaves for the log and the backups either thread makes. Under the race
// detector (the tsan preset, label threads) a missing lock shows here.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/note_queue.h"
#include "platform/store/sqlite_store.h"
#include "support/temp_folder.h"

namespace regrow {
namespace {

TEST(StoreThreads, NotesFromEveryThreadReachTheLogOnceEachInTheirOrder) {
    constexpr int kThreads = 3, kLines = 2000;
    NoteQueue notes;
    DebugLog log;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i) notes.Add(std::to_string(t) + " " + std::to_string(i));
            --running;
        });
    while (running > 0) notes.Drain(&log);
    for (auto& w : writers) w.join();
    notes.Drain(&log);
    ASSERT_EQ(log.lines().size(), std::size_t(kThreads * kLines));
    std::map<int, int> next;
    for (const auto& line : log.lines()) {
        const int t = std::stoi(line), i = std::stoi(line.substr(line.find(' ') + 1));
        EXPECT_EQ(i, next[t]++) << line;
    }
}

// The frame thread backs up (on an erase, at quit) while the background
// thread does on its timer: every backup stays a whole, numbered save.
TEST(StoreThreads, BackupsFromBothThreadsStayWhole) {
    test::TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir / "save.db";
    {
        SqliteStoreConfig busy;
        busy.backupEverySeconds = 0.001;
        busy.checkpointEverySeconds = 0.001;
        busy.commitEverySeconds = 0;
        DebugLog log;
        auto s = SqliteStore::Open(path, &log, busy);
        for (int i = 1; i <= 300; ++i) {
            s->SetString("cash", std::to_string(i));
            s->Flush();
            if (i % 10 == 0) s->Backup();
        }
        s.reset();
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    }
    for (const char* slot : {".bak-0", ".bak-1"}) {
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_open_v2((path + slot).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'cash'", -1, &stmt, nullptr), SQLITE_OK)
            << slot;
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW) << slot;
        const int cash = sqlite3_column_int(stmt, 0);
        EXPECT_TRUE(cash >= 1 && cash <= 300) << slot << " " << cash;
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}

}  // namespace
}  // namespace regrow
