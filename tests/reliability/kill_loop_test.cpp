// The real binary, killed at random moments through a whole game and started
// again on the same save each time: the save always opens and the game never
// goes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

#include "records/keys.h"
#include "support/reliability_support.h"

namespace regrow {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kMinKills = 200;
constexpr auto kBudget = 120s;     // of wall time, once there are enough kills
constexpr auto kHardLimit = 240s;  // of wall time in any case
// The store truncates its log past 32 MB; far past that it grows without bound.
constexpr std::uintmax_t kMaxLogBytes = 64u << 20;

// What the save says about how far the game has come.
struct Progress {
    std::set<std::string> keys;
    std::optional<int> taps;
    std::optional<float> playTime;
    std::optional<int> trees;
    std::optional<float> oxygenRate;
};

Progress ProgressOf(const test::StoreSnapshot& snap, DebugLog& log) {
    Progress p;
    for (auto& [key, value] : snap.rows) p.keys.insert(key);
    if (auto r = test::StoredRecord<Data>(snap.rows, keys::MyTapData, &log)) p.taps = r->tapCount;
    if (auto r = test::StoredRecord<Data>(snap.rows, keys::MyTimerData, &log)) p.playTime = r->timer;
    if (auto r = test::StoredRecord<Data>(snap.rows, keys::MyOxygenData, &log)) p.oxygenRate = r->oxygenAffect;
    if (auto r = test::StoredRecord<PlantedTrees>(snap.rows, keys::myJsonSeeds, &log))
        p.trees = static_cast<int>(std::count(r->openSeeds.begin(), r->openSeeds.end(), true));
    return p;
}

// Each measure may appear, and may stay equal, but never falls or disappears.
template <class T>
void ExpectNotBack(const char* what, const std::optional<T>& before, const std::optional<T>& now) {
    if (!before) return;
    ASSERT_TRUE(now.has_value()) << what << " is gone from the save";
    EXPECT_GE(*now, *before) << what << " went back";
}

std::string Describe(const Progress& p) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "keys %zu, taps %d, play time %.1f s, trees %d, oxygen rate %g", p.keys.size(),
                  p.taps.value_or(-1), static_cast<double>(p.playTime.value_or(-1)), p.trees.value_or(-1),
                  static_cast<double>(p.oxygenRate.value_or(-1)));
    return buf;
}

TEST(KillLoop, KilledAtRandomMomentsTheGameAlwaysContinuesWhereItWas) {
    test::TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string save = dir / "s.db", out = dir / "run.out", err = dir / "run.err";
    // Kills land from a third of the way into a start to 150 ms after the
    // game is up: short enough for 200 within one game, and some in the start.
    const auto upAt = Clock::now();
    {
        test::GameProcess probe(
            {"--headless", "--autoplay", "--new-game", "--save", dir / "probe.db", "--frames", "60"}, out, err);
        ASSERT_TRUE(probe.WaitFor(60s).has_value()) << test::ReadFile(err);
    }
    const int upMs =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - upAt).count());
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> killAfterMs(upMs / 3, upMs + 150);

    Progress before;
    int kills = 0, restarts = 0, resumed = 0, killedBeforeProgress = 0;
    std::uintmax_t largestLog = 0;
    bool ended = false;
    bool freshGame = true;  // the next start begins a new game
    int games = 0;
    const auto start = Clock::now();
    auto goOn = [&] {
        const auto spent = Clock::now() - start;
        return !ended && spent < kHardLimit && (spent < kBudget || kills < kMinKills);
    };
    for (int run = 0; goOn(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::vector<std::string> args{"--headless", "--autoplay", "--save", save, "--seed", "7"};
        if (freshGame) {
            args.push_back("--new-game");
            freshGame = false;
            ++games;
        } else {
            ++restarts;
        }
        test::GameProcess game(args, out, err);
        ASSERT_TRUE(game.started());
        if (auto status = game.WaitFor(std::chrono::milliseconds(killAfterMs(rng)))) {
            ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status << "\n"
                                                                         << test::ReadFile(err);
            ASSERT_EQ(test::ReadFile(out).find("did not end"), std::string::npos) << "ran out of play time";
            // On a loaded machine a game may end before enough kills: play
            // another one on the same save, from a new game.
            if (kills >= kMinKills)
                ended = true;
            else
                freshGame = true;
        } else {
            game.Kill();
            ++kills;
        }

        std::error_code ec;
        largestLog = std::max(largestLog, fs::exists(save + "-wal") ? fs::file_size(save + "-wal", ec) : 0);
        const test::StoreSnapshot snap = test::ReadPlayed(save, dir / "check");
        ASSERT_TRUE(snap.opened) << "the save does not open: " << snap.check;
        ASSERT_TRUE(dir.Starting("s.db.corrupt-").empty()) << "a start found the save damaged";
        const std::string said = test::ReadFile(err);
        EXPECT_EQ(said.find("damaged"), std::string::npos) << said;
        EXPECT_EQ(said.find("memory only"), std::string::npos) << said;
        DebugLog log;
        const Progress now = ProgressOf(snap, log);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        for (const std::string& key : before.keys) EXPECT_TRUE(now.keys.count(key)) << key << " is gone";
        ExpectNotBack("tap count", before.taps, now.taps);
        ExpectNotBack("play time", before.playTime, now.playTime);
        ExpectNotBack("planted trees", before.trees, now.trees);
        ExpectNotBack("oxygen rate", before.oxygenRate, now.oxygenRate);
        if (HasFailure()) {
            ADD_FAILURE() << "before: " << Describe(before) << "\nnow:    " << Describe(now);
            return;
        }
        if (run > 0 && now.playTime && before.playTime) {
            if (*now.playTime > *before.playTime)
                ++resumed;
            else
                ++killedBeforeProgress;
        }
        before = freshGame ? Progress{} : now;
    }

    std::printf(
        "[ kill loop ] a start takes %d ms; %d kills, %d restarts, %d resumed and played on, "
        "%d killed before playing on; %d game(s), the last %s after %.0f s; largest log %.1f MB; "
        "final save: %s\n",
        upMs, kills, restarts, resumed, killedBeforeProgress, games, ended ? "ended" : "not ended within the budget",
        std::chrono::duration<double>(Clock::now() - start).count(), static_cast<double>(largestLog) / (1 << 20),
        Describe(before).c_str());
    std::fflush(stdout);
    EXPECT_GE(kills, kMinKills) << (ended ? "the game ended too soon for this many kills: shorten the kill moments"
                                          : "the budget ran out first");
    EXPECT_GT(resumed, 0);
    EXPECT_LE(largestLog, kMaxLogBytes) << "the write-ahead log beside the save grows without bound";
    if (!ended) return;

    // An ended game stays ended: the next start goes straight to its end.
    test::GameProcess again({"--headless", "--autoplay", "--save", save, "--seed", "7"}, out, err);
    auto status = again.WaitFor(60s);
    ASSERT_TRUE(status.has_value()) << "continuing the ended game did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << test::ReadFile(err);
    EXPECT_EQ(test::ReadFile(out).find("did not end"), std::string::npos);
    DebugLog log;
    const Progress last = ProgressOf(test::ReadPlayed(save, dir / "check"), log);
    EXPECT_EQ(last.taps, before.taps) << "an ended game counts no taps";
    EXPECT_EQ(last.trees, before.trees);
}

}  // namespace
}  // namespace regrow
