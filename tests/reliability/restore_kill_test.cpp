// The real binary killed again and again while it restores a damaged save
// from its backup: every kill leaves either the damaged file with the
// backups untouched, or the restored game.
#include <gtest/gtest.h>

#include <random>

#include "records/keys.h"
#include "support/reliability_support.h"

namespace regrow {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kKills = 200;

// Gives -1 when the store holds no readable tap record, which can never equal the 25 taps the test
// expects.
int TapsIn(const test::StoreSnapshot& snap) {
    auto r = test::StoredRecord<Data>(snap.rows, keys::MyTapData, nullptr);
    return r ? r->tapCount : -1;
}

TEST(RestoreKills, AKillWhileADamagedSaveIsRestoredNeverLeavesNoSave) {
    test::TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string save = dir / "s.db", out = dir / "out", err = dir / "err";
    std::string taps = "scene Game\n";
    // Each pass is one touch followed by two frames, so 25 passes should store a tap count of
    // exactly 25, checked below.
    for (int i = 0; i < 25; ++i) taps += "touch 540 1000\nframes 2\n";
    test::WriteFile(dir / "play", taps + "frames 2\n");
    {
        test::GameProcess game({"--headless", "--save", save, "--script", dir / "play"}, out, err);
        // A timeout turns into -1, so a hung run fails here just like a nonzero exit status.
        ASSERT_EQ(game.WaitFor(60s).value_or(-1), 0) << test::ReadFile(err);
    }
    std::map<std::string, std::string> backups;
    // Names and bytes are kept in memory, both to compare after every kill and to undo what the
    // timing run does to the backups.
    for (const auto& name : dir.Starting("s.db.bak-")) backups[name] = test::ReadFile(dir / name);
    ASSERT_FALSE(backups.empty());
    const int stored = TapsIn(test::ReadStore(save, dir / "scratch"));
    ASSERT_EQ(stored, 25);

    std::mt19937 rng(20261224);
    std::string damaged(16384, '\0');
    // Fresh random bytes on every call. The last ones stay in `damaged`, so comparing the file
    // with it later shows whether the save has been replaced since.
    auto damage = [&] {
        for (auto& b : damaged) b = static_cast<char>(rng());
        test::WriteFile(save, damaged);
        std::error_code ec;
        // Side files left from an earlier store must not be paired with the new bytes.
        for (const char* side : {"-wal", "-shm", "-journal"}) fs::remove(save + side, ec);
        for (const auto& name : dir.Starting("s.db.corrupt-")) fs::remove(dir / name, ec);
    };
    // The long wait keeps the process from finishing by itself before the kill.
    test::WriteFile(dir / "idle", "scene Game\nwait 1000000\n");
    const std::vector<std::string> idle{"--headless", "--save", save, "--script", dir / "idle"};

    // How long a start takes on this machine, restoring included: the kills
    // land anywhere in it.
    damage();
    const auto startAt = Clock::now();
    {
        test::GameProcess probe({"--headless", "--save", save, "--frames", "1"}, out, err);
        ASSERT_TRUE(probe.WaitFor(60s).has_value());
    }
    const int startUs =
        static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - startAt).count());
    // The timing run may have added or rewritten backups: known names get their old bytes back,
    // new ones are removed.
    for (const auto& name : dir.Starting("s.db.bak-")) {  // as they were
        std::error_code ec;
        if (backups.count(name))
            test::WriteFile(dir / name, backups[name]);
        else
            fs::remove(dir / name, ec);
    }
    std::uniform_int_distribution<int> killAfterUs(0, startUs);

    int restored = 0, untouched = 0;
    damage();
    for (int kill = 0; kill < kKills && !HasFatalFailure(); ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        {
            test::GameProcess game(idle, out, err);
            ASSERT_TRUE(game.started());
            std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
            game.Kill();
        }
        ASSERT_TRUE(fs::exists(save)) << "no save at all";
        for (const auto& [name, bytes] : backups) ASSERT_EQ(test::ReadFile(dir / name), bytes) << name << " changed";
        // The damage stays in place, so the next start faces the same bytes and whatever the
        // killed one left beside them.
        if (test::ReadFile(save) == damaged) {
            ++untouched;
            continue;
        }
        const auto snap = test::ReadStore(save, dir / "scratch");
        ASSERT_TRUE(snap.opened) << snap.check;
        ASSERT_EQ(TapsIn(snap), stored) << "the restored game";
        ++restored;
        damage();
    }
    // If every kill came before the restore finished, the checks on the restored game would never
    // have run.
    EXPECT_GT(restored, 0);
    std::printf("%d kills over a %d us start: %d left the damaged file, %d the restored game\n", kKills, startUs,
                untouched, restored);
}

}  // namespace
}  // namespace regrow
