#pragma once
#include <sstream>
#include <string>

#include "autoplay/autoplay_runner.h"
#include "content/game_scene.h"
#include "platform/store/memory_store.h"
#include "records/stats_file.h"
#include "support/reliability_support.h"

namespace regrow::test {

// A seeded built-in game with its settings and stats files in a folder.
struct StatsGame {
    TempFolder folder;
    MemoryStore store;
    autoplay::AutoplayResult result;
    explicit StatsGame(double minutes, std::uint64_t seed = 42) {
        HeadlessDriver driver(store, seed, folder / "regrow-settings.ini");
        content::RegisterScenes(driver.engine());
        driver.LoadScene("Menu");
        autoplay::AutoplayOptions o;
        o.newGame = true;
        o.seed = seed;
        o.maxMinutes = minutes;
        std::ostringstream out;
        result = autoplay::RunAutoplay(driver, o, out);
        driver.engine().LoadScene("Menu");  // the game scene ends and writes its counts
        driver.Frame();
    }
    StatsFile stats() const { return StatsFile(folder / "regrow-stats.ini"); }
    int purchases(const char* kind) const {
        auto it = result.stats.purchases.find(kind);
        return it == result.stats.purchases.end() ? 0 : it->second;
    }
};

}  // namespace regrow::test
