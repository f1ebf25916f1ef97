/*
 * Fills a saved game and the lifetime stats with known numbers, then checks the text on the menu's
 * stats page.
 */
#include <gtest/gtest.h>

#include "records/keys.h"
#include "records/stats_file.h"
#include "stats/stat_names.h"
#include "support/shipped_game.h"

namespace regrow {
namespace {

TEST(StatsPage, TheMenuPageShowsThisWorldFromItsSaveAndEveryWorldFromTheStatsFile) {
    MemoryStore saved;
    // The fraction is dropped: 125.4 s is shown as 2:05.
    saved.SetString(keys::MyTimerData, "{\"timer\":125.4}");
    saved.SetString(keys::MyTapData, "{\"tapCount\":42}");
    // Two of the five quests are set, which gives "2 of 5".
    saved.SetString(keys::MyRewardData, "{\"bird\":true,\"deer\":true}");
    StatsFile lifetime("");  // a run without a folder keeps them in memory
    lifetime.Replace({});
    lifetime.Set(stat_names::kTaps, 9000);
    lifetime.Set(stat_names::kReached[1], 61);
    // 3725 s is one hour, two minutes and five seconds, so the page adds an hours part: 1:02:05.
    lifetime.Set(stat_names::kBestSaveSeconds, 3725);
    lifetime.Save();

    test::ShippedGame r("Menu", 2, 1.0f / 60, &saved);
    ASSERT_TRUE(r.Press("Canvas/MainMenu/Stats"));
    const std::string text = r.TextOf("Canvas/StatsPage/Body");
    for (const char* part : {"Play time 2:05    Taps 42", "Quests taken 2 of 5", "Balanced at 1:01", "Standart not yet",
                             "Taps 9000", "Best time to save the world 1:02:05"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    ASSERT_TRUE(r.Press("Canvas/StatsPage/Back"));
    EXPECT_NE(r.Live("Canvas/MainMenu"), nullptr);
    // With no folder the stats are kept in memory beyond this object, so they are emptied again
    // for the tests that follow.
    lifetime.Replace({});
    lifetime.Save();
}

}  // namespace
}  // namespace regrow
