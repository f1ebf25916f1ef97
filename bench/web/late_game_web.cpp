// The browser build's own figures, printed as one line "regrow-bench {...}":
//   - the late-game frame of bench/late_game_bench.cpp, median and 99th
//     percentile over 3000 frames in microseconds. A page's clock ticks in
//     100 us steps, so frames are timed in runs of ten and each run's mean
//     counts as one frame;
//   - the themes' streamed synthesis in ms per second of music (as
//     bench/music_bench.cpp natively);
//   - finding out what the game scene needs (on a new save), in ms: what
//     the page does in the menu's second frame.
// scripts/web/bench.js runs it in chromium.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../late_game_world.h"
#include "../theme_streams.h"
#include "app/scene_needs.h"
#include "platform/store/memory_store.h"

int main() {
    double streamMs = 0, music = 0;
    {
        const double t0 = emscripten_get_now();
        music = regrow::StreamThemes(20);
        streamMs = emscripten_get_now() - t0;
    }
    double needsMs = 0;
    {
        regrow::MemoryStore fresh;
        const double t0 = emscripten_get_now();
        const regrow::SceneNeeds needs = regrow::NeedsOfGame(fresh);
        needsMs = emscripten_get_now() - t0;
        std::printf("regrow-bench-needs %zu pictures, %zu label styles\n", needs.pictures.size(),
                    needs.labelStyles.size());
    }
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
    std::printf(
        "regrow-bench {\"median_us\": %.2f, \"p99_us\": %.2f, \"adult_level3_trees\": %d, "
        "\"stream_ms_per_s\": %.3f, \"needs_ms\": %.1f}\n",
        micros[micros.size() / 2], micros[micros.size() * 99 / 100], adult, streamMs / music, needsMs);
    return 0;
}
