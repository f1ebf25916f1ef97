#include <gtest/gtest.h>

#include "records/keys.h"
#include "stats/stat_names.h"
#include "stats/stats_test_support.h"

namespace regrow {
namespace {

using namespace stat_names;

TEST(StatsRecorder, ASeededGameCountsWhatThePlayerDid) {
    test::StatsGame g(14);
    const StatsFile s = g.stats();
    const auto& did = g.result.stats;
    ASSERT_GT(did.planted, 2);
    EXPECT_EQ(s.Get(kTaps), did.taps);
    EXPECT_EQ(s.Get(kTreesPlanted), did.planted);
    EXPECT_EQ(s.Get(kQuestsTaken), did.questsTaken);
    // The player may press a coin in the scene's very first frame, before the
    // coins are put away; that press pays nothing and takes no coin.
    EXPECT_LE(s.Get(kCoinsTaken), did.coinsCollected);
    EXPECT_GE(s.Get(kCoinsTaken), did.coinsCollected - 1);
    EXPECT_GT(s.Get(kCoinsTaken), 0);
    EXPECT_EQ(s.Get(kResows), g.purchases("resow"));
    EXPECT_EQ(s.Get(kLevelsRaised), g.purchases("level 2") + g.purchases("level 3"));
    EXPECT_NEAR(s.Get(kPlaySeconds), g.result.playSeconds, 1.0);
    EXPECT_GT(s.Get(kTreesGrown), 0);
    EXPECT_LE(s.Get(kTreesGrown), did.planted + g.purchases("resow"));
    EXPECT_GT(s.Get(kCashEarned), 1000);
    EXPECT_FALSE(s.Has(kBestSaveSeconds)) << "no world saved yet";
}

TEST(StatsRecorder, ANewWorldStartsItsFirstsOverAndKeepsTheLifetimeCounts) {
    test::TempFolder folder;
    StatsFile seeded(folder / "regrow-stats.ini");
    seeded.Set(kTaps, 100);
    seeded.Set(kReached[1], 50);
    seeded.Set(kWorldSeconds, 900);
    seeded.Save();
    MemoryStore store;
    HeadlessDriver d(store, 1, folder / "regrow-settings.ini");
    content::RegisterScenes(d.engine());
    d.LoadScene("Game");  // a new world: its timer starts at 0
    for (int i = 0; i < 120; ++i) d.Frame();
    d.engine().LoadScene("Menu");
    d.Frame();
    StatsFile after(folder / "regrow-stats.ini");
    EXPECT_EQ(after.Get(kTaps), 100);
    EXPECT_FALSE(after.Has(kReached[1]));
    EXPECT_NEAR(after.Get(kWorldSeconds), 2.0, 0.1);
}

}  // namespace
}  // namespace regrow
