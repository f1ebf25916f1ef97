// The real binary on a save that something else holds, shares or squeezes:
// another copy of the game, a program locking the file at start, a small
// disk, a folder that does not exist yet. The stored game is never lost.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>

#include "records/keys.h"
#include "support/player_user.h"
#include "support/reliability_support.h"

namespace regrow {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::optional<Data> Stored(const std::string& save, std::string_view key) {
    return test::StoredRecord<Data>(test::ReadStore(save).rows, key, nullptr);
}

int TapsIn(const std::string& save) {
    auto r = Stored(save, keys::MyTapData);
    return r ? r->tapCount : -1;
}

float PlayTimeIn(const std::string& save) {
    auto r = Stored(save, keys::MyTimerData);
    return r ? r->timer : -1;
}

// Runs the game to its end on `save` with `script`; its wait status.
int RunScript(const test::TempFolder& dir, const std::string& save, const std::string& script,
              std::string* err = nullptr, const std::function<void()>& beforeExec = {}) {
    const std::string file = dir / "script", out = dir / "script.out", errFile = dir / "script.err";
    test::WriteFile(file, script);
    test::GameProcess game({"--headless", "--save", save, "--script", file}, out, errFile, beforeExec);
    const auto status = game.WaitFor(120s);
    if (err) *err = test::ReadFile(errFile);
    return status.value_or(-1);
}

std::string Taps(int n) {
    std::string lines = "scene Game\n";
    for (int i = 0; i < n; ++i) lines += "touch 540 1000\nframes 2\n";
    return lines + "frames 2\n";  // the tap count is stored a frame behind
}

// A second copy on the same save refuses to run; the first keeps the save
// to itself, and once it is killed the next copy starts on its game.
TEST(SaveGuard, ASecondCopyOnTheSameSaveSaysSoAndExits) {
    test::TempFolder dir;
    const std::string save = dir / "s.db";
    ASSERT_EQ(RunScript(dir, save, Taps(30)), 0);
    const int taps = TapsIn(save);
    ASSERT_GT(taps, 0);

    test::WriteFile(dir / "idle", "scene Game\nwait 1000000\n");
    test::GameProcess first({"--headless", "--save", save, "--script", dir / "idle"}, dir / "first.out",
                            dir / "first.err");
    // Up once it has written its first frames.
    const auto upBy = std::chrono::steady_clock::now() + 30s;
    std::error_code ec;
    while (fs::file_size(save + "-wal", ec) == 0 && std::chrono::steady_clock::now() < upBy)
        std::this_thread::sleep_for(10ms);

    std::string said;
    const int status = RunScript(dir, save, Taps(50) + "wait 30\n", &said);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << said;
    EXPECT_NE(said.find("is open in another copy of regrow"), std::string::npos) << said;
    EXPECT_EQ(test::CountOf(said, "\n"), 1) << "one line, and nothing else\n" << said;

    first.Kill();  // its lock goes with it
    EXPECT_EQ(TapsIn(save), taps) << "the second copy's taps never reached the save";
    ASSERT_EQ(RunScript(dir, save, Taps(10), &said), 0) << said;
    EXPECT_EQ(TapsIn(save), taps + 10) << said;
}

// Whatever is in the lock file's place, two copies never both write the
// save: with a lock that cannot be taken each plays the stored game from
// memory, says why, and leaves the save exactly as it was.
TEST(SaveGuard, ALockThatCannotBeTakenLetsNoCopyWriteTheSave) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool rootOnly;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& lock) { fs::create_directory(lock); }, false},
        {"a link into a missing folder", [](const std::string& lock) { fs::create_symlink("gone/x.lock", lock); },
         false},
        {"root's, mode 600",
         [](const std::string& lock) {
             test::WriteFile(lock, "");
             fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write);
         },
         true},
    };
    const auto player = [] {
        if (!test::BecomePlayer()) ::_exit(126);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && !test::IsRoot()) continue;
        test::TempFolder dir;
        const std::string save = dir / "s.db";
        ASSERT_EQ(RunScript(dir, save, Taps(30)), 0);
        fs::remove(save + ".lock");
        test::GiveToPlayer(dir.path());
        c.make(save + ".lock");
        const auto rows = test::ReadStore(save).rows;
        const std::string bytes = test::ReadFile(save);

        test::WriteFile(dir / "idle", "scene Game\nwait 1000000\n");
        test::GameProcess first({"--headless", "--save", save, "--script", dir / "idle"}, dir / "first.out",
                                dir / "first.err", player);
        ASSERT_TRUE(test::WaitForText(dir / "first.err", "saves are kept in memory only", 60s, &first))
            << test::ReadFile(dir / "first.err");
        std::string said;
        EXPECT_EQ(RunScript(dir, save, Taps(50) + "wait 3\n", &said, player), 0) << said;
        first.Kill();
        for (const std::string& err : {said, test::ReadFile(dir / "first.err")}) {
            EXPECT_EQ(test::CountOf(err, "saves are kept in memory only: the lock file " + save + ".lock"), 1) << err;
            EXPECT_NE(err.find("left as it was"), std::string::npos) << err;
        }
        EXPECT_TRUE(test::ReadStore(save).rows == rows) << "a copy wrote the save";
        EXPECT_TRUE(test::ReadFile(save) == bytes);
    }
}

// Another program holds the save locked while the game starts: for a short
// while the game waits and continues the stored game; for longer it plays
// without ever writing over the save it could not read.
TEST(SaveGuard, ASaveLockedAtStartIsNeverOverwrittenByANewGame) {
    struct Case {
        const char* name;
        std::chrono::milliseconds hold;
        bool continues;
    };
    for (const Case& c : {Case{"a moment", 1500ms, true}, Case{"longer than the game waits", 6000ms, false}}) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        const std::string save = dir / "s.db";
        ASSERT_EQ(RunScript(dir, save, Taps(30) + "wait 5\n"), 0);
        const int taps = TapsIn(save);
        const float played = PlayTimeIn(save);
        ASSERT_GT(taps, 0);

        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(save.c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        test::WriteFile(dir / "play", Taps(5) + "wait 20\n");
        test::GameProcess game({"--headless", "--save", save, "--script", dir / "play"}, dir / "out", dir / "err");
        std::this_thread::sleep_for(c.hold);
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        const auto status = game.WaitFor(120s);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 0);
        const std::string said = test::ReadFile(dir / "err");
        if (c.continues) {
            EXPECT_EQ(TapsIn(save), taps + 5) << said;
            EXPECT_GT(PlayTimeIn(save), played + 19) << said;
            EXPECT_EQ(said.find("kept in memory"), std::string::npos) << said;
        } else {
            EXPECT_EQ(TapsIn(save), taps) << said;
            EXPECT_EQ(PlayTimeIn(save), played) << said;
            EXPECT_EQ(test::CountOf(said, "saves are kept in memory only: database is locked"), 1) << said;
            EXPECT_NE(said.find("left as it was"), std::string::npos) << said;
            EXPECT_EQ(said.find("saving works again"), std::string::npos) << said;
        }
    }
}

// A 1 MB disk: a tmpfs where this machine lets the test mount one, otherwise
// a 1 MB limit on every file the game writes. The save keeps following the
// game, across a restart.
TEST(SaveGuard, AGameOnAOneMegabyteDiskKeepsSaving) {
    test::TempFolder dir;
    const std::string disk = dir / "disk";
    fs::create_directory(disk);
    const bool mounted = ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") == 0;
    std::function<void()> limit;
    if (!mounted) {
        rlimit tight{};
        ::getrlimit(RLIMIT_FSIZE, &tight);
        tight.rlim_cur = 1 << 20;
        limit = [tight] {
            ::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &tight);
        };
    }
    const std::string save = disk + "/s.db";
    float before = 0;
    for (const char* run : {"new game", "continued"}) {
        SCOPED_TRACE(run);
        std::vector<std::string> args{"--headless", "--autoplay", "--seed", "7", "--save", save, "--frames", "20000"};
        if (before == 0) args.push_back("--new-game");
        test::GameProcess game(args, dir / "out", dir / "err", limit);
        ASSERT_TRUE(game.WaitFor(180s).has_value());
        const float played = PlayTimeIn(save);
        EXPECT_GT(played, before + 300) << test::ReadFile(dir / "err");  // 20000 frames are 333 s
        before = played;
    }
    if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
}

TEST(SaveGuard, ASaveInAFolderThatDoesNotExistCreatesIt) {
    test::TempFolder dir;
    const std::string save = dir / "not/yet/there/s.db";
    std::string said;
    ASSERT_EQ(RunScript(dir, save, Taps(3), &said), 0) << said;
    EXPECT_EQ(TapsIn(save), 3) << said;
    EXPECT_EQ(said.find("kept in memory"), std::string::npos) << said;
}

}  // namespace
}  // namespace regrow
