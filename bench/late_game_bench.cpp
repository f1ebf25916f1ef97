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

#include "content/game_scene.h"
#include "content/species.h"
#include "economy/cash_system.h"
#include "plants/plant_grow.h"
#include "plants/plant_system.h"
#include "platform/headless/headless_driver.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/ui.h"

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

struct LateGame {
    std::filesystem::path dir;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<HeadlessDriver> driver;

    LateGame() {
        dir = std::filesystem::temp_directory_path() / ("regrow-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        store = SqliteStore::Open((dir / "s.db").string(), nullptr);
        driver = std::make_unique<HeadlessDriver>(*store, 1);
        content::RegisterScenes(driver->engine());
        driver->LoadScene("Game");
        driver->Frame(0);
        Scene& s = driver->engine().scene();
        auto* plants = s.FindSingle<PlantSystem>();
        auto species = species::Ensure(driver->engine().assets());
        // Plant a Wisteria in every slot, as a player would have by the end.
        for (auto& holder : plants->holders) {
            SceneObject* tree = holder.get();
            tree->Get<Image>()->sprite = species[2]->seedSpriteArt;
            tree->SetParent(plants->plantedSeedHolder.get());
            tree->Show();
        }
        for (int i = 0; i < 3; ++i) driver->Frame(1.0f / 60);
        // Grown first, then raised: a level only counts on an adult tree.
        for (PlantGrow* g : s.FindAll<PlantGrow>()) g->timer = 0;
        for (int i = 0; i < 3; ++i) driver->Frame(1.0f / 60);
        for (PlantGrow* g : s.FindAll<PlantGrow>()) g->level = 3;
        s.FindSingle<CashSystem>()->cash = 1e12;
        for (int i = 0; i < 120; ++i) driver->Frame(1.0f / 60);
    }
    ~LateGame() {
        driver.reset();
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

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
