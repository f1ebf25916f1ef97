// The late-game frame of bench/late_game_bench.cpp in the browser build:
// prints one line, "regrow-bench {...}", with the median and 99th percentile
// over 3000 frames in microseconds. A page's clock ticks in 100 us steps, so
// frames are timed in runs of ten and each run's mean counts as one frame.
// scripts/web/bench.js runs it in chromium.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../late_game_world.h"

int main() {
    regrow::LateGame game;
    constexpr int kRun = 10;
    std::vector<double> micros;
    micros.reserve(3000 / kRun);
    for (int i = 0; i < 3000 / kRun; ++i) {
        const double t0 = emscripten_get_now();
        for (int k = 0; k < kRun; ++k) game.driver->Frame(1.0f / 60);
        micros.push_back((emscripten_get_now() - t0) * 1000.0 / kRun);
    }
    std::sort(micros.begin(), micros.end());
    int adult = 0;
    for (regrow::PlantGrow* g : game.driver->engine().scene().FindAll<regrow::PlantGrow>())
        adult += g->plantGrowed && g->level == 3;
    std::printf("regrow-bench {\"median_us\": %.2f, \"p99_us\": %.2f, \"adult_level3_trees\": %d}\n",
                micros[micros.size() / 2], micros[micros.size() * 99 / 100], adult);
    return 0;
}
