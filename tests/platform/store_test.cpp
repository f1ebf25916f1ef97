/*
 * Puts the SQLite store through reopening, damage, unwritable places and kills, then checks what a
 * player would find. Values go from memory to a frame log at a flush and to the database at a
 * commit, so tests that count rows or read the file set the commit interval to zero or close the
 * store first. Crash tests run the writer in a child process, kill it, and open the same path
 * again. The fixture's path and log are shared by the stores a test opens, which lets it count
 * messages across runs.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/save_folder.h"
#include "support/save_rows.h"
#include "support/stale_log.h"

namespace regrow {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::ReadRows;

// "tree." and 3 make "tree.3".
std::string Numbered(std::string_view prefix, long long n) { return std::string(prefix).append(std::to_string(n)); }

// True when the file opens and SQLite's quick check gives "ok" as its first row. A failure at an
// earlier step skips the later ones, and the text is compared before the statement that owns it is
// finalized. Finalizing and closing accept null, so one exit serves every case.
bool Sound(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
              sqlite3_step(stmt) == SQLITE_ROW &&
              std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

using test::RandomBytes;

// With the default mode the file is created or emptied first. Passing std::ios::in instead adds
// nothing to the flags, so an existing file keeps its length and just its first bytes are
// replaced; a file that does not exist is then not created.
void WriteFile(const std::string& path, const std::string& bytes, std::ios::openmode mode = std::ios::trunc) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out | mode);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A stale log beside a copied save.
std::uint32_t PageSize(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr);
    // The results of opening and preparing are not checked: without a statement the step does not
    // return a row, and the answer is 0.
    const auto size = sqlite3_step(stmt) == SQLITE_ROW ? static_cast<std::uint32_t>(sqlite3_column_int(stmt, 0)) : 0u;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return size;
}

// A stale log beside a copied save (`path` is the log, beside its save).
void WriteGarbageWal(const std::string& path, std::mt19937& rng) {
    // Dropping the four characters of "-wal" gives the save's own path, whose page size the log
    // has to match.
    WriteFile(path, test::StaleLog(rng, PageSize(path.substr(0, path.size() - 4))));
}

// Random bytes over the key index: the rows still read, so only a check of
// the whole file finds it.
void ScrambleIndex(const std::string& path, std::mt19937& rng) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The index is the one SQLite makes by itself for a text primary key.
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &stmt, nullptr);
    const long page = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // 0 means that no index was found, and page 1 holds the file header and the schema, whose loss
    // would be a different kind of damage.
    ASSERT_GT(page, 1);
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    const std::uint32_t size = PageSize(path);
    // Pages are counted from 1, so with 1024-byte pages page 3 starts at byte 2048.
    f.seekp((page - 1) * size);
    const std::string bytes = RandomBytes(rng, size);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Opens stores on the fixture's path with the fixture's log. The aliases below give the groups of
// tests their names and add no behaviour.
class StoreFolder : public test::SaveFolder {
protected:
    std::unique_ptr<SqliteStore> Open(const SqliteStoreConfig& config = {}) {
        return SqliteStore::Open(path, &log, config);
    }
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> paths;
        for (const std::string& name : folder().Starting(prefix)) paths.push_back(folder() / name);
        return paths;
    }

    // Stores hold on to a pointer to this log; as a member of the fixture it outlives the stores
    // local to a test body.
    DebugLog log;
};

using StoreBasics = StoreFolder;
using StoreDamagedFile = StoreFolder;
using StoreUnwritable = StoreFolder;
using StoreCrash = StoreFolder;

TEST_F(StoreBasics, ValuesSurviveReopening) {
    // Quotes and SQL in a key must come back as plain text, which works only if they are never
    // read as part of a statement.
    const std::string tricky = "it's \"quoted\"; DROP TABLE prefs; --";
    const std::string json = R"({"name":"Eiche 🌳","level":12,"growth":0.75})";
    {
        auto s = Open();
        s->SetString("cash", "1200");
        s->SetString("cash", "1300");
        s->SetString(tricky, json);
        s->SetString("empty", "");
        s->Flush();
        s->Checkpoint(true);
        EXPECT_EQ(fs::file_size(path + "-wal"), 0u) << "a full checkpoint empties the log";
        s->SetString("late", "unflushed");  // the store flushes as it goes away
    }
    auto s = Open();
    EXPECT_EQ(s->GetString("cash"), "1300");
    EXPECT_EQ(s->GetString(tricky), json);
    EXPECT_EQ(s->GetString("late"), "unflushed");
    EXPECT_EQ(s->GetString("empty"), "");
    // An empty value and an absent key read the same, so the row count below is what tells them
    // apart: cash, the quoted key, empty and late make four, and asking for "missing" adds none.
    EXPECT_EQ(s->GetString("missing"), "");
    EXPECT_EQ(ReadRows(path).size(), 4u);
    EXPECT_TRUE(log.lines().empty());
}

// Entries are found again by where their key's text lies: a buffer reused
// for another key, and keys set again after an erase, still reach their own.
TEST_F(StoreBasics, AKeyInAReusedBufferReachesItsOwnEntry) {
    auto s = Open();
    std::string key = "MyData";
    s->SetString(key, "a");
    // Both names have six letters, so the string keeps its buffer and the address alone cannot
    // tell the two keys apart.
    key.replace(0, key.size(), "MyTapD");  // the same place, another key
    s->SetString(key, "b");
    EXPECT_EQ(s->GetString("MyData"), "a");
    EXPECT_EQ(s->GetString("MyTapD"), "b");
    s->EraseAll();
    // The entry this buffer led to went with the erase; the store must make a new one and not
    // write into the old.
    s->SetString(key, "c");
    s->Flush();
    EXPECT_EQ(s->GetString("MyTapD"), "c");
    EXPECT_EQ(s->GetString("MyData"), "");
    s.reset();  // the erase waits in the frame log until a commit
    EXPECT_EQ(ReadRows(path), (std::map<std::string, std::string>{{"MyTapD", "c"}}));
}

// An erase shows in memory at once but reaches the file later, so keys set between the two have to
// survive it, and keys left unset have to go.
TEST_F(StoreBasics, EraseAllEmptiesTheFileAtTheNextFlush) {
    {
        auto s = Open();
        s->SetString("a", "1");
        s->SetString("b", "2");
        s->Flush();
        s->EraseAll();
        EXPECT_EQ(s->GetString("a"), "");
        s->SetString("b", "2");  // the same text as in the file, which is about to be emptied
        s->SetString("c", "3");
    }
    {
        auto s = Open();
        EXPECT_EQ(s->GetString("a"), "");
        EXPECT_EQ(s->GetString("b"), "2");
        EXPECT_EQ(s->GetString("c"), "3");
        // This time nothing is set after the erase, so the file must end up with no rows at all.
        s->EraseAll();
        s->Flush();
    }
    EXPECT_TRUE(ReadRows(path).empty());
}

// A writer that says its text is the one it stored last time is taken at its
// word only while that text is still the key's: not once another writer, an
// erase or a reopened file came between.
TEST_F(StoreBasics, TheSameTextStoredAgainIsTakenAsDoneOnlyWhileNobodyElseWroteTheKey) {
    {
        auto s = Open();
        // One mark for each writer. The flag passed with it is the writer's claim that its text
        // has not changed since it last stored with that mark.
        PrefsStore::Mark tree, other;
        s->SetStringAgain("MyDataPlant", "tree 1", false, tree);
        s->SetStringAgain("MyDataPlant", "tree 1", true, tree);
        EXPECT_EQ(s->GetString("MyDataPlant"), "tree 1");
        s->SetStringAgain("MyDataPlant", "tree 2", false, other);  // another tree stores under the same key
        // The claim is true for this writer, but the key now holds "tree 2", so skipping the store
        // here would lose "tree 1".
        s->SetStringAgain("MyDataPlant", "tree 1", true, tree);
        EXPECT_EQ(s->GetString("MyDataPlant"), "tree 1") << "the last to store wins, as with SetString";
        s->SetString("MyDataPlant", "imported");
        s->SetStringAgain("MyDataPlant", "tree 1", true, tree);
        EXPECT_EQ(s->GetString("MyDataPlant"), "tree 1");
        s->EraseAll();
        s->SetStringAgain("MyDataPlant", "tree 1", true, tree);
        EXPECT_EQ(s->GetString("MyDataPlant"), "tree 1") << "a new game's erase is stored over";
        s->SetStringAgain("MyData", "cash", false, other);
        s->EraseAll();
        s->SetString("MyData", "cash");  // the same text, set by someone else after the erase
        // The mark dates from before the erase while the key holds the same text from another
        // writer; whichever way the store takes it, one row with "cash" must remain.
        s->SetStringAgain("MyData", "cash", true, other);
        s->SetStringAgain("MyDataPlant", "tree 1", true, tree);
        s->Flush();
    }
    EXPECT_EQ(ReadRows(path), (std::map<std::string, std::string>{{"MyData", "cash"}, {"MyDataPlant", "tree 1"}}));
    auto s = Open();
    auto again = Open();  // refused: the first holds the save; its marks mean nothing to this one
    PrefsStore::Mark mark;
    s->SetStringAgain("MyData", "cash", false, mark);
    // The mark was filled by the other store, so the claim must not make this one skip a text it
    // has never held.
    again->SetStringAgain("MyData", "other", true, mark);
    EXPECT_EQ(again->GetString("MyData"), "other");
    s->SetString("MyData", "spent");
    // The key was changed to "spent" and the mark has been through another store since, so the
    // text must be stored again.
    s->SetStringAgain("MyData", "cash", true, mark);
    EXPECT_EQ(s->GetString("MyData"), "cash");
}

TEST_F(StoreBasics, FlushWritesOnlyTheKeysWhoseTextChanged) {
    auto setAll = [](SqliteStore& s, const std::string& text) {
        for (int i = 0; i < 10; ++i) s.SetString(Numbered("k", i), text);
    };
    struct Step {
        const char* what;
        std::function<void(SqliteStore&)> change;
        std::uint64_t rows;
    };
    // The steps run in order on one store, so each count depends on what the step before left.
    // After "a new key" there are eleven keys, k0 to k10; the erase then deletes ten of them and
    // rewrites k0, eleven rows in all.
    const Step steps[] = {
        {"first flush", [&](SqliteStore& s) { setAll(s, "v"); }, 10},
        {"same text again", [&](SqliteStore& s) { setAll(s, "v"); }, 0},
        {"three changed",
         [&](SqliteStore& s) {
             setAll(s, "v");
             for (const char* key : {"k1", "k2", "k3"}) s.SetString(key, "w");
         },
         3},
        {"changed and changed back",
         [](SqliteStore& s) {
             // What counts is the difference from the text last flushed, not the number of calls,
             // so going to "x" and back to "v" costs no row.
             s.SetString("k4", "x");
             s.SetString("k4", "v");
         },
         0},
        {"a new key", [](SqliteStore& s) { s.SetString("k10", "v"); }, 1},
        {"erase all, one key back",
         [](SqliteStore& s) {
             s.EraseAll();
             s.SetString("k0", "v");
         },
         10 + 1},  // the others deleted, k0 rewritten where it is
        {"nothing", [](SqliteStore&) {}, 0},
    };
    SqliteStoreConfig everyFlush;  // every flush a transaction, so its rows can be counted
    everyFlush.commitEverySeconds = 0;
    auto s = Open(everyFlush);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Both counters run on over the life of the store, so a step is measured as the difference
        // from here.
        const auto rows = s->rowsWritten();
        const auto bytes = s->walBytes();
        step.change(*s);
        s->Flush();
        EXPECT_EQ(s->rowsWritten() - rows, step.rows);
        if (step.rows == 0) {
            EXPECT_EQ(s->walBytes(), bytes) << "a flush with no change writes nothing";
        }
    }
    EXPECT_EQ(ReadRows(path), (std::map<std::string, std::string>{{"k0", "v"}}));
}

// A save written with 4 KB pages (every save before 1 KB pages) opens and
// continues, is rewritten with 1 KB pages once, and is backed up as it was
// before that.
TEST_F(StoreBasics, ASaveWithLargePagesIsConvertedOnceAfterABackup) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The page size is set before WAL mode and before the first table, since SQLite does not
        // change it once the database is in WAL mode. The 3000-letter value fits one 4096-byte
        // page but has to be spread over several of 1024 bytes, so the conversion must carry over
        // long values too.
        const std::string sql =
            "PRAGMA page_size=4096; PRAGMA journal_mode=WAL;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
            "INSERT INTO prefs VALUES('cash', '12'), ('trees', '" +
            std::string(3000, 't') + "')";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_EQ(PageSize(path), 4096u);
    {
        auto s = Open();
        EXPECT_EQ(s->GetString("cash"), "12");
        EXPECT_EQ(s->GetString("trees"), std::string(3000, 't'));
        // Changed after the conversion, so the backup's 12 and the save's 13 can be told apart
        // below.
        s->SetString("cash", "13");
    }
    EXPECT_EQ(PageSize(path), 1024u);
    EXPECT_EQ(ReadRows(path)["cash"], "13");
    const auto backups = FilesStartingWith("save.db.bak-");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadRows(backups[0])["cash"], "12") << "as it was before converting";
    {
        auto s = Open();
        EXPECT_EQ(s->GetString("cash"), "13");
    }
    EXPECT_EQ(FilesStartingWith("save.db.bak-").size(), 1u) << "converted once";
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST_F(StoreBasics, BackgroundThreadKeepsABackup) {
    SqliteStoreConfig often;
    often.backupEverySeconds = 0.01;
    often.commitEverySeconds = 0;  // backups are made from what was committed
    {
        auto s = Open(often);
        s->SetString("cash", "77");
        s->Flush();
        // The wait is bounded: if no backup ever comes, the assertion after the loop fails instead
        // of the test hanging.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (FilesStartingWith("save.db.bak-").empty() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(FilesStartingWith("save.db.bak-").empty());
    std::mt19937 rng(7);
    // The save is replaced with noise, so 77 can come back only from the backup the thread made.
    WriteFile(path, RandomBytes(rng, 8192));
    EXPECT_EQ(Open()->GetString("cash"), "77");
}

// Where there are no threads (the browser) the frame's own flushes keep the
// log small and the backups coming.
TEST_F(StoreBasics, FrameThreadCheckpointsKeepTheLogSmallWithoutAThread) {
    // Linux lists one entry in this folder for each thread of the process.
    auto threads = [] { return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()); };
    const auto before = threads();
    SqliteStoreConfig frame;
    frame.checkpointOnFrameThread = true;
    frame.commitEverySeconds = 0;        // every flush reaches the log
    frame.checkpointEverySeconds = 1e9;  // only the log's size wakes it
    // The thresholds are stepped: a checkpoint is due above 64 KB and the log is cut back above 96
    // KB, which leaves room for a frame or so below the 128 KB limit asserted at the end.
    frame.checkpointAfterWalBytes = 64 * 1024;
    frame.backupEverySeconds = 0;
    frame.truncateWalAboveBytes = 96 * 1024;
    auto s = Open(frame);
    EXPECT_EQ(threads(), before);
    std::uintmax_t largest = 0;
    for (int f = 0; f < 300; ++f) {
        // Ten values of just over 500 bytes make more than 5 KB a frame, so 300 frames write over
        // 1.5 MB.
        for (int k = 0; k < 10; ++k) s->SetString(Numbered("key", k), Numbered("frame ", f) + std::string(500, 'x'));
        s->Flush();
        largest = std::max(largest, fs::file_size(path + "-wal"));
    }
    EXPECT_LT(largest, 128u * 1024) << "without checkpoints 300 frames make megabytes of log";
    EXPECT_GT(largest, 0u);
    // No thread was started, so these backups were made during the flushes.
    EXPECT_FALSE(FilesStartingWith("save.db.bak-").empty());
    s.reset();
    EXPECT_EQ(ReadRows(path)["key3"], "frame 299" + std::string(500, 'x'));
    EXPECT_TRUE(log.lines().empty());
}

// What a child said, up to n letters, before it is killed.
std::string SaidBeforeKill(ChildProcess& child, std::size_t n) {
    std::string said;
    // Reads byte by byte and stops at n, because the child stays alive in pause() with the pipe
    // open and reading to the end would never return. A child that dies early closes the pipe,
    // which ends the loop with a shorter text.
    for (char ch; said.size() < n && ::read(child.fd(), &ch, 1) == 1;) said += ch;
    child.Kill();
    child.Wait();
    return said;
}

// Between commits a flush only rewrites the frame log; a kill then loses at
// most the frame whose write it cut, and a log that does not belong to the
// file is never applied to it.
TEST_F(StoreCrash, FramesFlushedBetweenCommitsSurviveAKill) {
    // Finds which of the two slots was written last by the larger sequence number in its header,
    // and sets `at` to that slot's offset. If neither slot has a number above zero, `at` keeps its
    // value.
    auto newestSlot = [&](std::uintmax_t& at) {
        std::ifstream in(path + "-frames", std::ios::binary);
        std::uint64_t best = 0;
        for (std::uintmax_t slot : {std::uintmax_t(0), std::uintmax_t(FrameLog::kSlotBytes)}) {
            char head[16] = {};
            // A read past the end of a short file leaves the stream failed, and the next read
            // would fail with it.
            in.clear();
            in.seekg(static_cast<std::streamoff>(slot));
            in.read(head, sizeof head);
            std::uint64_t seq = 0;
            // The number lies in bytes 8 to 15, lowest byte first, so the loop starts from the
            // last: bytes 01 02 00... give 0x0201, which is 513.
            for (int i = 7; i >= 0; --i) seq = seq << 8 | static_cast<unsigned char>(head[8 + i]);
            if (seq > best) best = seq, at = slot;
        }
    };
    using Damage = std::function<void()>;
    const Damage none = [] {};
    const Damage tornNewest = [&] {
        std::uintmax_t at = 0;
        newestSlot(at);
        WriteFile(path + "-frames", "torn", std::ios::in);
        std::fstream f(path + "-frames", std::ios::binary | std::ios::in | std::ios::out);
        // Byte 40 lies beyond the sixteen header bytes read above, so the slot still carries the
        // highest number and its contents are what give it away. The store must then fall back to
        // the frame before, and cash is 39 instead of 40.
        f.seekp(static_cast<std::streamoff>(at + 40));
        f.put('#');
    };
    const Damage otherFile = [&] {  // the save replaced by a copy of itself: another file
        // The copy has the same bytes under the same path, and still the frames must not be
        // applied to it: cash stays at the committed 0.
        fs::copy_file(path, path + ".copy");
        fs::rename(path + ".copy", path);
    };
    struct Case {
        const char* name;
        Damage damage;
        const char* cash;
    };
    const Case cases[] = {
        {"whole", none, "40"}, {"newest slot torn", tornNewest, "39"}, {"another file", otherFile, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework prepares the folder once per test, so each case asks for a new one itself;
        // otherwise it would start from the files of the case before.
        TearDown();
        SetUp();
        {
            SqliteStoreConfig once;
            once.commitEverySeconds = 0;
            auto s = Open(once);
            s->SetString("cash", "0");
        }
        ChildProcess child([&](int out) {
            DebugLog childLog;
            SqliteStoreConfig rarely;
            rarely.commitEverySeconds = 1e9;
            auto s = SqliteStore::Open(path, &childLog, rarely);
            for (int cash = 1; cash <= 40; ++cash) {
                s->SetString("cash", std::to_string(cash));
                s->SetString(Numbered("tree.", cash % 3), std::string(300, static_cast<char>('a' + cash % 26)));
                s->Flush();
            }
            ChildProcess::Say(out, Numbered("rows written ", static_cast<long long>(s->rowsWritten())));
            // Waiting here keeps the store from being destroyed, which would flush and commit; the
            // kill has to find the frames in the log alone.
            for (;;) pause();
            return 0;
        });
        ASSERT_TRUE(child.started());
        // "rows written 0" is 14 letters long. A count such as 12 would be cut to "rows written
        // 1", which still fails the comparison.
        const std::string said = SaidBeforeKill(child, 14);
        EXPECT_EQ(said, "rows written 0") << "nothing reached the database between commits";
        EXPECT_EQ(ReadRows(path)["cash"], "0");
        c.damage();
        log.Clear();
        auto s = Open();
        EXPECT_EQ(s->GetString("cash"), c.cash);
        EXPECT_TRUE(log.lines().empty());
        s.reset();
        // Opening took the frames into memory, and closing committed them, so the database now
        // agrees without the frame log.
        EXPECT_EQ(ReadRows(path)["cash"], c.cash) << "committed once read";
    }
}

TEST_F(StoreDamagedFile, IsKeptAsideAndTheNewestGoodBackupTakesItsPlace) {
    using Damage = void (*)(const std::string& path, std::mt19937& rng);
    const Damage randomBytes = [](const std::string& p, std::mt19937& rng) { WriteFile(p, RandomBytes(rng, 16384)); };
    const Damage truncatedHalf = [](const std::string& p, std::mt19937&) { fs::resize_file(p, fs::file_size(p) / 2); };
    const Damage header = [](const std::string& p, std::mt19937& rng) {
        // A SQLite file begins with a 100-byte header; std::ios::in leaves the pages after it as
        // they were.
        WriteFile(p, RandomBytes(rng, 100), std::ios::in);
    };
    const Damage garbageWal = [](const std::string& p, std::mt19937& rng) { WriteGarbageWal(p + "-wal", rng); };
    struct Case {
        const char* name;
        Damage damage;
        int backups;  // of cash = 50, 100, 150...
        bool newestBackupDamaged;
        const char* cash;
    };
    // With three backups cash was 50, 100 and 150 when they were made, so the newest good one
    // gives 150, or 100 when the newest is damaged as well. Without a backup the game starts
    // empty.
    const Case cases[] = {
        {"random bytes", randomBytes, 3, false, "150"},
        {"truncated to half", truncatedHalf, 3, false, "150"},
        {"header overwritten", header, 3, false, "150"},
        {"garbage log beside it", garbageWal, 3, false, "150"},
        {"index scrambled", ScrambleIndex, 3, false, "150"},
        {"no backup", randomBytes, 0, false, ""},
        // 50 was rotated out: only two backups are kept.
        {"newest backup damaged too", truncatedHalf, 3, true, "100"},
    };
    std::mt19937 rng(42);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        {
            auto s = Open();
            for (int i = 0; i < 40; ++i)
                s->SetString(Numbered("tree.", i), std::string(100, static_cast<char>('a' + i % 26)));
            for (int b = 1; b <= c.backups; ++b) {
                s->SetString("cash", std::to_string(50 * b));
                s->Flush();
                s->Backup();
            }
            // Were 999 to come back, the damaged file would have been read instead of a backup.
            s->SetString("cash", "999");  // newer than any backup
        }
        // The newest backup is found by the cash it holds, since the number in its name does not
        // say which is newer.
        if (c.newestBackupDamaged)
            for (auto& bak : FilesStartingWith("save.db.bak-"))
                if (ReadRows(bak)["cash"] == std::to_string(50 * c.backups)) c.damage(bak, rng);
        c.damage(path, rng);
        log.Clear();

        auto s = Open();
        EXPECT_EQ(s->GetString("cash"), c.cash);
        // Tree 3 was filled with the fourth letter, 'd', which shows that the other rows came back
        // along with the cash.
        EXPECT_EQ(s->GetString("tree.3"), c.backups ? std::string(100, 'd') : "");
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        const std::string lead = "save file was damaged; kept it as ";
        ASSERT_TRUE(line.starts_with(lead + dir + "/save.db.corrupt-")) << line;
        // The path of the file set aside is cut out of the message, between the fixed opening and
        // " and ".
        const std::string kept = line.substr(lead.size(), line.find(" and ") - lead.size());
        EXPECT_TRUE(fs::exists(kept)) << kept;
        if (c.damage == garbageWal) {
            // A log header of 32 bytes, one frame header of 24 and one page of 1024 make 1080
            // bytes, the size of the garbage log that was put there.
            EXPECT_EQ(fs::file_size(kept + "-wal"), 32u + 24 + 1024) << "its log went with it";
        }
        EXPECT_TRUE(line.ends_with(c.backups ? " and restored the last backup" : " and started fresh")) << line;
        EXPECT_TRUE(s->saving());
        s->SetString("cash", "1");
        s.reset();
        EXPECT_EQ(Open()->GetString("cash"), "1");
        // Still the one line from the restore: the save put in its place opens without complaint.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

// A save that holds nothing where a backup holds a game lost the game: it is
// handled as a damaged one. With no backup it is simply a new save.
TEST_F(StoreDamagedFile, AnEmptySaveBesideABackupOfAGameIsRestored) {
    const std::function<void(const std::string&)> empty = [](const std::string& p) { WriteFile(p, ""); };
    const std::function<void(const std::string&)> tableless = [](const std::string& p) {
        fs::remove(p);
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        // Setting a version number makes SQLite write a valid file that has no table, so opening
        // it succeeds and just the absence of the game's data shows the loss.
        sqlite3_exec(db, "PRAGMA user_version=3", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    const std::function<void(const std::string&)> missing = [](const std::string& p) { fs::remove(p); };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        bool backup;
        const char* cash;
        // Null when nothing may be logged, as for a save that is simply new.
        const char* said;
    };
    const Case cases[] = {
        {"empty file", empty, true, "50", "save file was damaged; kept it as "},
        {"no table", tableless, true, "50", "save file was damaged; kept it as "},
        {"no file", missing, true, "50", "save file was missing; restored the last backup"},
        {"empty file, no backup", empty, false, "", nullptr},
        {"no table, no backup", tableless, false, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        {
            auto s = Open();
            s->SetString("cash", "50");
            s->Flush();
            if (c.backup) s->Backup();
            // Later than the backup, so 50 can come only from the backup and 60 only from the save
            // itself.
            s->SetString("cash", "60");
        }
        // A log left beside the save could give SQLite the old contents back and hide the damage.
        for (const char* side : {"-wal", "-shm"}) fs::remove(path + side);
        c.damage(path);
        log.Clear();
        {
            auto s = Open();
            EXPECT_EQ(s->GetString("cash"), c.cash);
            EXPECT_TRUE(s->saving());
            ASSERT_EQ(log.lines().size(), c.said ? 1u : 0u);
            if (c.said) {
                EXPECT_TRUE(log.lines()[0].starts_with(c.said)) << log.lines()[0];
            }
            s->SetString("taps", "1");
        }
        // Whichever way the case started, the save that is now in place must take new values.
        EXPECT_EQ(ReadRows(path)["taps"], "1");
    }
}

// NEW GAME's erase reaches the frame log like any frame: its first frames
// commit nothing, and a kill after them finds the old world gone, not back.
TEST_F(StoreCrash, AnEraseFlushedBetweenCommitsSurvivesAKill) {
    {
        SqliteStoreConfig once;
        once.commitEverySeconds = 0;
        auto s = Open(once);
        s->SetString("cash", "500");
        s->SetString("tree", "adult");
    }
    ChildProcess child([&](int out) {
        DebugLog childLog;
        SqliteStoreConfig rarely;
        rarely.commitEverySeconds = 1e9;
        auto s = SqliteStore::Open(path, &childLog, rarely);
        s->SetString("cash", "600");  // the old world's last frame, in the other slot
        s->Flush();
        // The erase and the new cash go out in one flush, so a kill cannot leave the frame log
        // with the erase alone.
        s->EraseAll();
        s->SetString("cash", "0");
        s->Flush();
        ChildProcess::Say(out, Numbered("rows written ", static_cast<long long>(s->rowsWritten())));
        for (;;) pause();
        return 0;
    });
    ASSERT_TRUE(child.started());
    const std::string said = SaidBeforeKill(child, 14);
    EXPECT_EQ(said, "rows written 0");
    // The database still has the old world at this point; the erase exists in the frame log and
    // nowhere else.
    EXPECT_EQ(ReadRows(path), (std::map<std::string, std::string>{{"cash", "500"}, {"tree", "adult"}}));
    auto s = Open();
    EXPECT_EQ(s->GetString("cash"), "0");
    // An empty tree shows that the erase itself was replayed: replaying the new cash alone would
    // have left "adult" in place.
    EXPECT_EQ(s->GetString("tree"), "");
    EXPECT_TRUE(log.lines().empty());
    s.reset();
    EXPECT_EQ(ReadRows(path), (std::map<std::string, std::string>{{"cash", "0"}})) << "committed once read";
}

// Two backups are kept; an emptied or new game never rotates out the fuller
// of them, however many backups it makes.
TEST_F(StoreBasics, ANewGameNeverRotatesTheLastBackupOfAFullerGameOut) {
    auto s = Open();
    for (int i = 0; i < 17; ++i) s->SetString(Numbered("key", i), "game");
    s->Flush();
    // Two backups of the full game fill both places, so each later one has to replace something.
    s->Backup();
    s->Backup();
    s->EraseAll();
    s->SetString("key0", "new");
    s->Flush();
    // Simply taking turns would overwrite both full backups within these three. Instead one place
    // is reused, leaving one backup with 1 row and one with 17.
    for (int i = 0; i < 3; ++i) s->Backup();
    std::vector<std::size_t> rows;
    for (auto& bak : FilesStartingWith("save.db.bak-")) rows.push_back(ReadRows(bak).size());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::size_t>{1, 17}));
    // Now that the new game has 17 keys as well, the old backup is no longer the fuller one and
    // may be replaced.
    for (int i = 1; i < 17; ++i) s->SetString(Numbered("key", i), "new");  // as full as the old game now
    s->Flush();
    s->Backup();
    s->Backup();
    for (auto& bak : FilesStartingWith("save.db.bak-")) EXPECT_EQ(ReadRows(bak)["key3"], "new") << bak;
}

// Another program's database given as the save is refused and left exactly
// as it was.
TEST_F(StoreDamagedFile, AnotherProgramsDatabaseIsRefusedAndLeftAlone) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes(text) VALUES('mine')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string bytes = test::ReadFile(path);
    {
        auto s = Open();
        EXPECT_NE(s->refusal().find("not a save of this game"), std::string::npos) << s->refusal();
        EXPECT_EQ(s->refusedAs(), SqliteStore::Refusal::NotThisGame);
        EXPECT_FALSE(s->saving());
        // The calls that would write to a save are each tried, since a refused store has to ignore
        // them all.
        s->SetString("cash", "1");
        s->Flush();
        s->Backup();
        s->Checkpoint(true);
    }
    EXPECT_EQ(test::ReadFile(path), bytes);
    // Switching the file to write-ahead logging would already have changed it, so no log may
    // appear beside it either.
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_TRUE(FilesStartingWith("save.db.bak").empty());
}

// A save reached through a link: the file behind it is what is kept aside,
// restored and written; the link stays a link.
TEST_F(StoreDamagedFile, ASaveBehindALinkIsRestoredInPlaceOfItsTarget) {
    fs::create_directory(dir + "/real");
    const std::string target = dir + "/real/game.db";
    // The target is relative, so it is resolved from the folder of the link and not from the
    // working directory.
    fs::create_symlink("real/game.db", path);
    {
        auto s = Open();
        s->SetString("cash", "50");
        s->Flush();
        s->Backup();
    }
    // Backups lie beside the real file, not beside the link; which of the two names comes first is
    // left open.
    EXPECT_TRUE(fs::exists(target + ".bak-1") || fs::exists(target + ".bak-0"));
    std::mt19937 rng(3);
    WriteFile(target, RandomBytes(rng, 8192));
    {
        auto s = Open();
        EXPECT_EQ(s->GetString("cash"), "50");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(target + ".corrupt-"), std::string::npos) << log.lines()[0];
        s->SetString("cash", "70");
    }
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(ReadRows(target)["cash"], "70");
}

// Expects a store that cannot write and retries at every flush: the values still read back, and
// however many flushes, checkpoints and backups fail, the reason is logged once.
void ExpectRunsFromMemory(SqliteStore& s, const DebugLog& log) {
    s.SetString("cash", "5");
    for (int i = 0; i < 3; ++i) s.Flush();
    s.Checkpoint(true);
    s.Checkpoint(false);
    s.Backup();
    EXPECT_FALSE(s.saving());
    EXPECT_EQ(s.GetString("cash"), "5");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("saves are kept in memory only: ")) << log.lines()[0];
}

TEST_F(StoreUnwritable, FolderThatIsAFileRunsFromMemory) {
    WriteFile(dir + "/file", "not a folder");
    // A plain file stands where a folder is needed, so the path cannot be opened even by root.
    path = dir + "/file/save.db";
    SqliteStoreConfig eager;
    eager.retryEverySeconds = 0;
    ExpectRunsFromMemory(*Open(eager), log);
}

TEST_F(StoreUnwritable, ReadOnlyFolderRunsFromMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // The temporary store is destroyed at the end of this statement, so a committed save exists
    // before the folder loses its write permission.
    Open()->SetString("cash", "1");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    log.Clear();
    SqliteStoreConfig eager;
    eager.retryEverySeconds = 0;
    ExpectRunsFromMemory(*Open(eager), log);
}

TEST_F(StoreUnwritable, SavesOnceTheFolderAppears) {
    path = dir + "/later/save.db";
    SqliteStoreConfig eager;
    eager.retryEverySeconds = 0;
    {
        // The store starts with no folder to write to, keeps cash in memory and tries again at
        // each flush. Once the folder is there, a single flush has to bring over the earlier cash
        // as well as the new taps.
        auto s = Open(eager);
        s->SetString("cash", "5");
        s->Flush();
        s->Flush();
        EXPECT_FALSE(s->saving());
        fs::create_directory(dir + "/later");
        s->SetString("taps", "9");
        s->Flush();
        EXPECT_TRUE(s->saving());
    }
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.lines()[0].starts_with("saves are kept in memory only: ")) << log.lines()[0];
    EXPECT_EQ(log.lines()[1], "saving works again");
    EXPECT_EQ(ReadRows(path), (std::map<std::string, std::string>{{"cash", "5"}, {"taps", "9"}}));
}

// A save that turns up during a run that found none at start was never
// loaded by the game: it is left as it is, not overwritten with this run.
TEST_F(StoreUnwritable, ASaveThatAppearsLaterIsNeverWrittenOver) {
    path = dir + "/later/save.db";
    SqliteStoreConfig eager;
    eager.retryEverySeconds = 0;
    {
        auto s = Open(eager);
        s->SetString("cash", "5");
        s->Flush();
        EXPECT_FALSE(s->saving());
        fs::create_directory(dir + "/later");
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(
            db,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL); INSERT INTO prefs VALUES('cash', '900')",
            nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // The save could be written from here on, and the change gives the next flush something to
        // write; the store must still hold back, because this run never read the 900.
        s->SetString("cash", "6");
        s->Flush();
        s->Flush();
        EXPECT_FALSE(s->saving());
    }
    EXPECT_EQ(ReadRows(path), (std::map<std::string, std::string>{{"cash", "900"}}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("saves are kept in memory only: ")) << log.lines()[0];
}

TEST_F(StoreUnwritable, FullDiskKeepsChangesPendingUntilThereIsRoom) {
    // The file size limit and the ignored signal apply to a whole process, so they are confined to
    // a child.
    ChildProcess child([&](int out) {
        // Writing past the limit raises SIGXFSZ, which ends the process by default; when it is
        // ignored the write fails with an error, much as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        DebugLog childLog;
        SqliteStoreConfig eager;
        eager.retryEverySeconds = 0;
        auto s = SqliteStore::Open(path, &childLog, eager);
        s->SetString("cash", "1");
        s->Flush();
        rlimit roomy{}, tight{};
        getrlimit(RLIMIT_FSIZE, &roomy);
        tight = roomy;
        // Only the soft limit is lowered. The hard limit stays as it was, so the child may raise
        // the soft one again later.
        tight.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &tight);
        // 40 values of 2000 bytes make 80,000, more than the 65,536 the limit allows for a file.
        for (int i = 0; i < 40; ++i) s->SetString(Numbered("tree.", i), std::string(2000, 't'));
        s->Flush();
        s->Flush();
        std::string said = Numbered("full: saving=", s->saving()) +
                           Numbered(" tree.7=", static_cast<long long>(s->GetString("tree.7").size()));
        setrlimit(RLIMIT_FSIZE, &roomy);
        // Nothing has been set since the failure, so what this flush writes are the changes kept
        // from before.
        s->Flush();
        said += Numbered(" | room: saving=", s->saving());
        // Closed before its log is read, so that anything it says while closing is part of the
        // report.
        s.reset();
        for (auto& line : childLog.lines()) said += "\n" + line;
        ChildProcess::Say(out, said);
        return 0;
    });
    ASSERT_TRUE(child.started());
    const std::string said = child.ReadAll();
    EXPECT_EQ(child.Wait(), 0);
    const auto lines = said.find('\n');
    EXPECT_EQ(said.substr(0, lines), "full: saving=0 tree.7=2000 | room: saving=1");
    EXPECT_TRUE(said.substr(lines).starts_with("\nsaves are kept in memory only: ")) << said;
    EXPECT_TRUE(said.ends_with("\nsaving works again")) << said;
    // Two line breaks mean two messages, one for the failure and one for the recovery, although
    // two flushes failed.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2);
    EXPECT_EQ(Open()->GetString("tree.7"), std::string(2000, 't'));
}

// A writer killed at any moment leaves one whole generation, never older than
// the last it finished flushing; its background checkpoints and backups run
// fast so the kills land in them too.
TEST_F(StoreCrash, KilledWriterLeavesTheLastFlushWhole) {
    constexpr int kKeys = 50, kKills = 40;
    // Key 0 is just "gen 7" in generation 7, while key 49 has 980 dots after it. Since each value
    // names its generation, a mix of two shows up at once.
    auto textOf = [](int gen, int key) {
        return Numbered("gen ", gen) + std::string(static_cast<std::size_t>(key) * 20, '.');  // spans pages
    };
    // Skips the four characters of "gen " and reads digits up to the first dot; an empty text
    // counts as generation 0, nothing stored yet.
    auto genOf = [](const std::string& text) { return text.empty() ? 0 : std::atoi(text.c_str() + 4); };
    SqliteStoreConfig fast;
    fast.checkpointEverySeconds = 0.002;
    fast.checkpointAfterWalBytes = 64 * 1024;
    fast.backupEverySeconds = 0.005;

    // The fixed seed repeats the same delays in every run, though where in the writer's work a
    // kill lands still varies.
    std::mt19937 rng(20261222);
    int durable = 0;  // the newest generation known to be in the file
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(Numbered("kill ", kill));
        int reported = 0;
        {
            ChildProcess child([&](int out) {
                DebugLog childLog;
                auto s = SqliteStore::Open(path, &childLog, fast);
                // Each child goes on from the generation it finds, so the numbers rise across
                // kills and an older state can be recognised.
                for (int gen = genOf(s->GetString("key0")) + 1;; ++gen) {
                    for (int k = 0; k < kKeys; ++k) s->SetString(Numbered("key", k), textOf(gen, k));
                    s->Flush();
                    // Reported after Flush has returned, so a generation the parent hears of must
                    // survive the kill.
                    ChildProcess::Say(out, std::to_string(gen) + "\n");
                }
                return 0;
            });
            ASSERT_TRUE(child.started());
            // Up to 25 ms, which may end before the child has opened the store; then nothing is
            // reported for this round.
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 25000)(rng)));
            child.Kill();
            // What the child wrote before it died still waits in the pipe, and its end closing
            // lets the read finish.
            const std::string said = child.ReadAll();
            child.Wait();
            std::istringstream lines(said);  // each line is one whole write
            for (int gen; lines >> gen;) reported = gen;
        }
        // When the child died without reporting, the state confirmed in the round before is still
        // the least that must be there.
        const int floor = std::max(durable, reported);
        log.Clear();
        {
            auto s = Open();
            const int gen = genOf(s->GetString("key0"));
            EXPECT_GE(gen, floor);
            // With 7 reported, 7 or 8 may be found: the child may die after flushing 8 and before
            // saying so. Finding 9 would be impossible, since 8 is reported before 9 is begun.
            EXPECT_LE(gen, floor + 1) << "at most the one flush it died before reporting";
            // Each key has to match the generation read from key 0; at generation 0 they all have
            // to be empty. The first mismatch ends the loop, so that one torn save does not give
            // fifty failures.
            for (int k = 0; k < kKeys; ++k)
                if (s->GetString(Numbered("key", k)) != (gen ? textOf(gen, k) : "")) {
                    ADD_FAILURE() << "key" << k << " is not at generation " << gen;
                    break;
                }
            durable = gen;
        }  // gone before the next fork, with its thread
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        // A backup may lag behind the save, so its generation is not compared with the floor; it
        // just has to be sound and hold one generation throughout.
        for (auto& bak : FilesStartingWith("save.db.bak-")) {
            ASSERT_TRUE(Sound(bak)) << bak;
            auto rows = ReadRows(bak);
            const int gen = genOf(rows["key0"]);
            for (int k = 0; k < kKeys && gen; ++k) EXPECT_EQ(rows[Numbered("key", k)], textOf(gen, k)) << bak;
        }
    }
    // Had every kill come before the first flush, the checks above would have passed on empty
    // saves.
    EXPECT_GT(durable, 0);
}

}  // namespace
}  // namespace regrow
