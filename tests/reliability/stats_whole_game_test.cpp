/*
 * Takes one game that StatsGame has played to its end and checks the stats file against that
 * game's own result.
 */
#include <gtest/gtest.h>

#include <string>

#include "stats/stat_names.h"
#include "stats/stats_test_support.h"

namespace regrow {
namespace {

using namespace stat_names;

TEST(StatsWholeGame, TheBestTimeAndTheFirstOfEachStateAreTheGamesOwn) {
    test::StatsGame g(60, 3);
    ASSERT_TRUE(g.result.finished);
    const StatsFile s = g.stats();
    // The end text names the whole seconds it took.
    const double best = s.Get(kBestSaveSeconds);
    // The cast drops the fraction: a best of 754.9 is looked for as "754".
    EXPECT_NE(g.result.summary.find(std::to_string(static_cast<long long>(best))), std::string::npos)
        << g.result.summary << " / " << best;
    EXPECT_EQ(s.Get(kWorldsSaved), 1);
    // Above zero means it was recorded; the times must then strictly rise.
    EXPECT_GT(s.Get(kReached[1]), 0);
    EXPECT_LT(s.Get(kReached[1]), s.Get(kReached[2]));
    EXPECT_LT(s.Get(kReached[2]), s.Get(kReached[3]));
    EXPECT_LT(s.Get(kReached[3]), best);
    EXPECT_EQ(s.Get(kTreesPlanted), g.result.stats.planted);
    EXPECT_EQ(s.Get(kResows), g.purchases("resow"));
}

}  // namespace
}  // namespace regrow
