// One late-game frame of the whole game scene: all 15 slots hold adult
// level-3 trees, every component runs, and every saving component stores its
// record (the trees and species flush) into the real SQLite store.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "late_game_world.h"
#include "plants/plant_grow.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// Counts every allocation, to see what a frame allocates.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace regrow {
namespace {

void BM_LateGameFrame(benchmark::State& state) {
    LateGame game;
    std::vector<double> micros;
    long long allocBefore = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game.driver->Frame(1.0f / 60);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++frames;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["allocs_per_frame"] = double(gAllocations.load() - allocBefore) / double(frames);
    int adult = 0;
    for (PlantGrow* g : game.driver->engine().scene().FindAll<PlantGrow>()) adult += g->plantGrowed && g->level == 3;
    state.counters["adult_level3_trees"] = adult;
}
BENCHMARK(BM_LateGameFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace regrow

BENCHMARK_MAIN();
