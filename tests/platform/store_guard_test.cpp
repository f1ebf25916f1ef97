// The save's lock, its frame log and a save that cannot be written, with the
// store in a temporary folder. What permissions decide runs in a child as an
// ordinary player, since root ignores them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "platform/store/sqlite_store.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/player_user.h"
#include "support/save_folder.h"
#include "support/save_rows.h"

namespace regrow {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::ReadFile;
using test::ReadRows;

// What a store said and showed, one line per fact, for a child to report.
std::string Summary(const SqliteStore& s, const DebugLog& log) {
    std::string out = "cash=" + s.GetString("cash") + " saving=" + std::to_string(s.saving()) +
                      " refused=" + std::to_string(!s.refusal().empty());
    for (auto& line : log.lines()) out += "\n" + line;
    return out;
}

class StoreGuard : public test::SaveFolder {
protected:
    void Seed(const std::string& cash) {
        SqliteStoreConfig once;
        once.commitEverySeconds = 0;
        DebugLog quiet;
        auto s = SqliteStore::Open(path, &quiet, once);
        s->SetString("cash", cash);
    }
    // A run killed with cash 1..40 flushed into the frame log, never committed.
    void KillWithFramesWaiting() {
        ChildProcess child([&](int out) {
            DebugLog quiet;
            SqliteStoreConfig rarely;
            rarely.commitEverySeconds = 1e9;
            auto s = SqliteStore::Open(path, &quiet, rarely);
            for (int cash = 1; cash <= 40; ++cash) {
                s->SetString("cash", std::to_string(cash));
                s->Flush();
            }
            ChildProcess::Say(out, "flushed");
            for (;;) pause();
            return 0;
        });
        std::string said;
        for (char ch; said.size() < 7 && ::read(child.fd(), &ch, 1) == 1;) said += ch;
        child.Kill();
        child.Wait();
        ASSERT_EQ(said, "flushed");
    }
    // `body` in a child that runs as the player; what it reports.
    std::string AsPlayer(const std::function<std::string()>& body) {
        ChildProcess child([&](int out) {
            if (!test::BecomePlayer()) return 3;
            ChildProcess::Say(out, body());
            return 0;
        });
        std::string said = child.ReadAll();
        EXPECT_EQ(child.Wait(), 0) << said;
        return said;
    }
};

// The lock as the fast tests see it: a second store on a held save is
// refused and writes nothing; once the first is gone the save opens again.
TEST_F(StoreGuard, ASecondStoreOnAHeldSaveIsRefusedUntilTheFirstIsGone) {
    DebugLog log;
    auto first = SqliteStore::Open(path, &log);
    first->SetString("cash", "1");
    first->Flush();
    first->Checkpoint(true);
    {
        auto second = SqliteStore::Open(path, &log);
        EXPECT_NE(second->refusal().find("is open in another copy of regrow"), std::string::npos) << second->refusal();
        EXPECT_EQ(second->refusedAs(), SqliteStore::Refusal::OpenElsewhere);
        EXPECT_FALSE(second->saving());
        second->SetString("cash", "2");
        second->Flush();
    }
    EXPECT_EQ(ReadRows(path)["cash"], "1");
    first.reset();
    auto third = SqliteStore::Open(path, &log);
    EXPECT_TRUE(third->refusal().empty()) << third->refusal();
    EXPECT_EQ(third->refusedAs(), SqliteStore::Refusal::None);
    EXPECT_EQ(third->GetString("cash"), "1");
    EXPECT_TRUE(third->saving());
}

// Whatever `<save>.lock` is, at most one store writes the save. One that
// cannot be taken leaves the save exactly as it was: both stores read the
// game, play from memory and say why. One that is merely not the player's
// to write still locks.
TEST_F(StoreGuard, ALockThatCannotBeTakenNeverLetsTheSaveBeWritten) {
    using Make = std::function<void(const std::string& lock)>;
    struct Case {
        const char* name;
        Make make;
        bool locks;  // still a lock: the second store is refused
        bool rootOnly = false;
    };
    const auto owner = [](uid_t uid, fs::perms perms) {
        return [uid, perms](const std::string& lock) {
            std::ofstream(lock).put('x');
            ASSERT_EQ(::chown(lock.c_str(), uid, uid), 0);
            fs::permissions(lock, perms);
        };
    };
    const Case cases[] = {
        {"a directory", [](const std::string& lock) { fs::create_directory(lock); }, false},
        {"a link into a missing folder", [](const std::string& lock) { fs::create_symlink("gone/s.lock", lock); },
         false},
        {"a link to a file", [this](const std::string& lock) { fs::create_symlink(dir + "/mine.txt", lock); }, false},
        {"a pipe", [](const std::string& lock) { ::mkfifo(lock.c_str(), 0644); }, false},
        {"another user's, no permission", owner(0, fs::perms::owner_read | fs::perms::owner_write), false, true},
        {"another user's, readable", owner(0, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read),
         true, true},
        {"read-only", owner(test::PlayerId(), fs::perms::owner_read | fs::perms::others_read), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && !test::IsRoot()) continue;
        TearDown();
        SetUp();
        Seed("7");
        std::ofstream(dir + "/mine.txt") << "my notes";
        fs::remove(path + ".lock");
        test::GiveToPlayer(dir);
        c.make(path + ".lock");
        const std::string before = ReadFile(path);
        const std::string said = AsPlayer([&] {
            DebugLog logA, logB;
            SqliteStoreConfig eager;
            eager.retryEverySeconds = 0;
            auto a = SqliteStore::Open(path, &logA, eager);
            auto b = SqliteStore::Open(path, &logB, eager);
            for (auto* s : {a.get(), b.get()}) {
                s->SetString("cash", s == a.get() ? "8" : "9");
                for (int i = 0; i < 3; ++i) s->Flush();
                s->Checkpoint(true);
            }
            std::string out = "A: " + Summary(*a, logA) + "\nB: " + Summary(*b, logB);
            b.reset();
            a.reset();
            return out;
        });
        if (c.locks) {
            EXPECT_TRUE(said.starts_with("A: cash=8 saving=1 refused=0\nB: cash=9 saving=0 refused=1")) << said;
            EXPECT_EQ(ReadRows(path)["cash"], "8");
            continue;
        }
        EXPECT_TRUE(ReadFile(path) == before) << "the save was written\n" << said;
        EXPECT_EQ(ReadRows(path)["cash"], "7");
        EXPECT_EQ(ReadFile(dir + "/mine.txt"), "my notes");
        for (const char* who : {"A: cash=8 saving=0 refused=0\nsaves are kept in memory only: the lock file ",
                                "B: cash=9 saving=0 refused=0\nsaves are kept in memory only: the lock file "})
            EXPECT_NE(said.find(who), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3) << "one line each\n" << said;
    }
}

// A run killed with frames waiting; the next run cannot open the frame log
// (made unwritable, unreadable, or something else in its place) and plays on;
// the log is usable again for the start after. The killed run's slot belongs
// under the middle run's commits: it never comes back over them, and a middle
// run that can read it plays on from it.
TEST_F(StoreGuard, AnOldFrameSlotNeverComesBackOverLaterCommits) {
    struct Case {
        const char* name;
        fs::perms perms;
        bool rootOwned;
        const char* middleSees;  // the cash the middle run starts from
        bool rootOnly = false;
    };
    using P = fs::perms;
    const Case cases[] = {
        {"read-only", P::owner_read | P::group_read | P::others_read, false, "40"},
        {"no permission", P::none, false, "0"},
        {"write-only", P::owner_write, false, "0"},
        {"another user's", P::owner_read | P::owner_write | P::others_read, true, "40", true},
        {"a folder in its place", P::none, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && !test::IsRoot()) continue;
        TearDown();
        SetUp();
        Seed("0");
        KillWithFramesWaiting();
        const std::string frames = path + "-frames";
        const bool swap = std::string_view(c.name) == "a folder in its place";
        test::GiveToPlayer(dir);
        if (swap) {
            fs::rename(frames, frames + ".away");
            fs::create_directory(frames);
        } else {
            fs::permissions(frames, c.perms);
            if (c.rootOwned) {
                ASSERT_EQ(::chown(frames.c_str(), 0, 0), 0);
            }
        }
        const std::string said = AsPlayer([&] {
            DebugLog log;
            auto s = SqliteStore::Open(path, &log);
            std::string out = s->GetString("cash");
            s->SetString("cash", "later");
            s->Flush();
            return out;
        });
        EXPECT_EQ(said, c.middleSees);
        if (swap) {
            fs::remove(frames);
            fs::rename(frames + ".away", frames);
        } else {
            ASSERT_EQ(::chown(frames.c_str(), ::geteuid(), ::getegid()), 0);
            fs::permissions(frames, P::owner_read | P::owner_write);
        }
        DebugLog log;
        EXPECT_EQ(SqliteStore::Open(path, &log)->GetString("cash"), "later");
        EXPECT_EQ(ReadRows(path)["cash"], "later");
    }
}

// A read-only save at start is read with its frame log; made writable, it
// is written again at the next retry, with a word to say so, and the logs
// the read-only start made beside it are writable too.
TEST_F(StoreGuard, AReadOnlySaveIsReadWholeAndSavedOnceItCanBeWritten) {
    Seed("0");
    KillWithFramesWaiting();
    test::GiveToPlayer(dir);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string said = AsPlayer([&] {
        DebugLog log;
        SqliteStoreConfig eager;
        eager.retryEverySeconds = 0;
        auto s = SqliteStore::Open(path, &log, eager);
        std::string out = "start " + Summary(*s, log) + "\n";
        s->SetString("taps", "5");
        s->Flush();
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
        s->SetString("taps", "6");
        s->Flush();
        out += "writable " + Summary(*s, log);
        return out;
    });
    EXPECT_EQ(said,
              "start cash=40 saving=0 refused=0\n"
              "saves are kept in memory only: the save file is read-only\n"
              "writable cash=40 saving=1 refused=0\n"
              "saves are kept in memory only: the save file is read-only\n"
              "saving works again");
    EXPECT_EQ(ReadRows(path), (std::map<std::string, std::string>{{"cash", "40"}, {"taps", "6"}}));
    for (const char* side : {"-wal", "-shm"}) {
        struct stat st {};
        if (::stat((path + side).c_str(), &st) == 0) {
            EXPECT_TRUE(st.st_mode & S_IWUSR) << side;
        }
    }
}

// A save the player can read in a folder the player cannot write: the game
// goes on from it in memory (said once), whatever logs a kill left beside it,
// and nothing in the folder changes.
TEST_F(StoreGuard, AReadableSaveInAReadOnlyFolderContinuesItsGame) {
    struct Case {
        const char* name;
        bool killed;  // a writer killed with a commit in the write-ahead log
        bool dropShm;
    };
    // (With its write-ahead log and index both there and writable, SQLite
    // writes the save in place: that one saves.)
    for (const Case& c : {Case{"closed cleanly", false, false}, Case{"a log without its index", true, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Seed("7");
        if (c.killed) {
            ChildProcess child([&](int out) {
                DebugLog quiet;
                SqliteStoreConfig never;
                never.commitEverySeconds = 0;
                never.checkpointEverySeconds = 1e9;
                never.backupEverySeconds = 1e9;
                auto s = SqliteStore::Open(path, &quiet, never);
                s->SetString("cash", "9");
                s->Flush();
                ChildProcess::Say(out, "y");
                for (;;) pause();
                return 0;
            });
            char ch = 0;
            ASSERT_EQ(::read(child.fd(), &ch, 1), 1);
            child.Kill();
            child.Wait();
            ASSERT_GT(fs::file_size(path + "-wal"), 0u);
            if (c.dropShm) fs::remove(path + "-shm");
        }
        test::GiveToPlayer(dir);
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        std::map<std::string, std::string> files;
        for (auto& e : fs::directory_iterator(dir)) files[e.path().string()] = ReadFile(e.path().string());
        const std::string said = AsPlayer([&] {
            DebugLog log;
            SqliteStoreConfig eager;
            eager.retryEverySeconds = 0;
            auto s = SqliteStore::Open(path, &log, eager);
            const std::string cash = s->GetString("cash");
            s->SetString("cash", cash + "1");
            for (int i = 0; i < 3; ++i) s->Flush();
            return "cash=" + cash + " saving=" + std::to_string(s->saving()) +
                   " lines=" + std::to_string(log.lines().size()) + (log.lines().empty() ? "" : "\n" + log.lines()[0]);
        });
        EXPECT_TRUE(said.starts_with(std::string("cash=") + (c.killed ? "9" : "7") +
                                     " saving=0 lines=1\nsaves are kept in memory only: "))
            << said;
        std::map<std::string, std::string> after;
        for (auto& e : fs::directory_iterator(dir)) after[e.path().string()] = ReadFile(e.path().string());
        EXPECT_TRUE(after == files) << "the folder is left as it was";
    }
}

// `<save>-frames` is opened without following links: a link to a backup or to
// some other file is never written through; a fresh log takes its name.
TEST_F(StoreGuard, AFrameLogThatIsALinkIsNeverWrittenThrough) {
    for (const bool toBackup : {true, false}) {
        SCOPED_TRACE(toBackup ? "a link to the backup" : "a link to another file");
        TearDown();
        SetUp();
        {
            DebugLog quiet;
            auto s = SqliteStore::Open(path, &quiet);
            s->SetString("cash", "0");
            s->Flush();
            s->Backup();
        }
        std::ofstream(dir + "/notes.txt") << "my notes";
        const std::string target =
            toBackup ? (fs::exists(path + ".bak-0") ? "save.db.bak-0" : "save.db.bak-1") : "notes.txt";
        const std::string kept = ReadFile(dir + "/" + target);
        ASSERT_FALSE(kept.empty());
        fs::remove(path + "-frames");
        fs::create_symlink(target, path + "-frames");
        KillWithFramesWaiting();
        EXPECT_TRUE(ReadFile(dir + "/" + target) == kept) << "written through the link";
        EXPECT_EQ(ReadFile(dir + "/notes.txt"), "my notes");
        DebugLog log;
        auto s = SqliteStore::Open(path, &log);
        EXPECT_EQ(s->GetString("cash"), "40") << "the killed run's frames went into a log of its own";
        EXPECT_FALSE(fs::is_symlink(path + "-frames"));
    }
}

}  // namespace
}  // namespace regrow
