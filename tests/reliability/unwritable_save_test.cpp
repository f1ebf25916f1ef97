// The real binary with a save it cannot write for a while: the game plays on,
// says so once, and saves again as soon as it can.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "records/keys.h"
#include "support/reliability_support.h"

namespace regrow {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kUnsaved = "saves are kept in memory only";
constexpr const char* kSavedAgain = "saving works again";

// Read in place: the game may still be writing.
std::optional<Data> Stored(const std::string& save, std::string_view key) {
    return test::StoredRecord<Data>(test::ReadStore(save).rows, key, nullptr);
}

// Plays a new game on `save` (some taps, then a long wait that outlasts
// every retry, even under the sanitizers); `block` runs in the child before
// the game starts, `unblock` from the test once the game has said it cannot
// save.
void PlayThroughTrouble(const test::TempFolder& dir, const std::string& save, const std::function<void()>& block,
                        const std::function<void(pid_t)>& unblock) {
    const std::string out = dir / "out", err = dir / "err", script = dir / "play";
    std::string lines = "scene Game\n";
    for (int i = 0; i < 20; ++i) lines += "touch 540 1000\nframes 2\n";
    test::WriteFile(script, lines + "wait 1000000\n");
    test::GameProcess game({"--headless", "--save", save, "--script", script}, out, err, block);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(test::WaitForText(err, kUnsaved, 60s, &game)) << test::ReadFile(err);
    const auto before = Stored(save, keys::MyTimerData);
    // More play that lives only in memory, across two of the store's retries.
    std::this_thread::sleep_for(5s);
    ASSERT_EQ(::kill(game.pid(), 0), 0) << "the game stopped: " << test::ReadFile(err);
    unblock(game.pid());
    // Past the next retry the save must follow the game again.
    std::this_thread::sleep_for(3s);
    const auto saved = Stored(save, keys::MyTimerData);
    std::this_thread::sleep_for(1s);
    const auto later = Stored(save, keys::MyTimerData);
    ASSERT_EQ(::kill(game.pid(), 0), 0) << "the game stopped: " << test::ReadFile(err);
    game.Kill();
    ASSERT_TRUE(saved && later) << "the save holds the game";
    EXPECT_GT(later->timer, saved->timer) << "saving again";
    if (before) {
        EXPECT_GT(saved->timer, before->timer + 1) << "what was played while it could not save is saved too";
    }

    const std::string said = test::ReadFile(err);
    EXPECT_EQ(test::CountOf(said, kUnsaved), 1) << "told once\n" << said;
    EXPECT_EQ(test::CountOf(said, kSavedAgain), 1) << said;
    EXPECT_GT(said.rfind(kSavedAgain), said.rfind(kUnsaved)) << "the last word is that saving works\n" << said;
    const auto taps = Stored(save, keys::MyTapData);
    ASSERT_TRUE(taps.has_value());
    EXPECT_GT(taps->tapCount, 0);
}

// As root no permission stops a write, so the folder is a plain file until
// the test puts a folder in its place; that works for anyone.
TEST(UnwritableSave, AFolderThatIsAFileUntilItIsMadeAFolder) {
    test::TempFolder dir;
    const std::string folder = dir / "saves";
    test::WriteFile(folder, "not a folder");
    PlayThroughTrouble(dir, folder + "/s.db", {}, [&](pid_t) {
        fs::remove(folder);
        fs::create_directory(folder);
    });
}

TEST(UnwritableSave, AReadOnlyFolderUntilItIsMadeWritable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    test::TempFolder dir;
    const std::string folder = dir / "saves";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    PlayThroughTrouble(dir, folder + "/s.db", {},
                       [&](pid_t) { fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add); });
}

// A full disk, as the game sees it: writes past a file size fail (with
// SIGXFSZ ignored) until the test lifts the limit of the running game.
TEST(UnwritableSave, ADiskThatFillsDuringPlayAndHasRoomAgain) {
    test::TempFolder dir;
    rlimit roomy{};
    ::getrlimit(RLIMIT_FSIZE, &roomy);
    rlimit tight = roomy;
    tight.rlim_cur = 16 << 10;  // less than the game needs: a log kept small cannot help
    PlayThroughTrouble(
        dir, dir / "s.db",
        [tight] {
            ::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &tight);
        },
        [roomy](pid_t pid) { ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &roomy, nullptr), 0); });
}

}  // namespace
}  // namespace regrow
