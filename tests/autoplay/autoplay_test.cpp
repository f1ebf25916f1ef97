/*
 * Lets the automatic player run short headless games from the menu and checks the recorded samples
 * for progress, a clean log and repeatable results.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "autoplay/autoplay_runner.h"
#include "content/game_scene.h"
#include "platform/store/memory_store.h"

namespace regrow::autoplay {
namespace {

// Plays one whole game in its constructor. The store must be declared before the driver, which is
// built from it, because members are initialised in declaration order.
struct ShortGame {
    MemoryStore store;
    HeadlessDriver driver{store, 42};
    AutoplayResult result;
    explicit ShortGame(double minutes) {
        content::RegisterScenes(driver.engine());
        driver.LoadScene("Menu");
        AutoplayOptions o;
        o.newGame = true;
        o.seed = 42;
        o.maxMinutes = minutes;
        std::ostringstream out;
        result = RunAutoplay(driver, o, out);
    }
};

TEST(Autoplay, AShortGameProgressesWithNothingLoggedAsAnError) {
    ShortGame g(9);
    const auto& rows = g.result.report.samples();
    ASSERT_GT(rows.size(), 400u) << "the player left the menu and played";
    const Sample& last = rows.back();
    EXPECT_GT(last.taps, 1000);
    EXPECT_GT(last.cashPerTap, 1.0) << "bought income upgrades";
    EXPECT_GE(last.trees[0] + last.trees[1] + last.trees[2], 2) << "planted trees";
    EXPECT_GT(last.oxygenRate, rows.front().oxygenRate * 100) << "grown trees raise the oxygen rate";
    for (const std::string& line : g.driver.log().lines()) {
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
        // Leaves out the first letter so that both "Error" and "error" match.
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    }
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    // Each run has its own store, so the second cannot continue the first one's save.
    ShortGame a(4), b(4);
    EXPECT_EQ(a.result.report.Csv(), b.result.report.Csv());
    EXPECT_EQ(a.result.stats.taps, b.result.stats.taps);
}

}  // namespace
}  // namespace regrow::autoplay
