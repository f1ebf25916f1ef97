// A late-game frame of persistence: every key set, one flush.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// Bytes this process has handed to write() so far: the frame thread's log
// appends and the background checkpoints into the file.
std::uint64_t WrittenBytes() {
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value)
        if (name == "wchar:") return value;
    return 0;
}

// A tree record as the game writes it, grown with its growth history to
// about `size` bytes. `variant` changes the numbers a frame would change.
std::string TreeJson(int id, int variant, std::size_t size) {
    static const char* kSpecies[] = {"oak", "birch", "maple", "willow", "pine", "cherry", "olive"};
    std::string j = "{\"id\":\"tree." + std::to_string(id) + "\",\"species\":\"" + kSpecies[id % 7] +
                    "\",\"stage\":" + std::to_string(2 + id % 4) + ",\"level\":" + std::to_string(10 + id + variant) +
                    ",\"growth\":0." + std::to_string(731942 + variant * 4099) +
                    ",\"water\":0.5,\"planted\":" + std::to_string(1734912000 + id * 613) +
                    ",\"lastTap\":" + std::to_string(1734999000 + variant) +
                    ",\"position\":{\"x\":" + std::to_string(120 + id * 37) +
                    ".5,\"y\":" + std::to_string(300 + id * 11) + ".25},\"upgrades\":[";
    static const char* kUpgrades[] = {"roots", "bark", "leaves", "fruit", "shade"};
    for (int u = 0; u < 5; ++u)
        j += std::string(u ? "," : "") + "{\"name\":\"" + kUpgrades[u] +
             "\",\"level\":" + std::to_string((id + u) % 9) + ",\"cost\":" + std::to_string(1250 * (u + 1) * (id + 2)) +
             "}";
    j += "],\"history\":[";
    for (int h = 0; j.size() + 2 < size; ++h)
        j += std::string(h ? "," : "") + "{\"t\":" + std::to_string(1734912000 + h * 3600) +
             ",\"cash\":" + std::to_string((h + 1) * 98765 + id + variant) + "}";
    return j + "]}";
}

struct Frame {
    fs::path dir;
    std::unique_ptr<regrow::SqliteStore> store;
    std::vector<std::array<std::string, 2>> trees;  // two texts per key, flipped when it changes
    std::vector<std::string> keys;
    std::vector<int> shown;
    std::uint64_t frame = 0;

    explicit Frame(int extraRows = 0) {
        char name[] = "/tmp/regrow-store-bench-XXXXXX";
        dir = mkdtemp(name);
        store = regrow::SqliteStore::Open((dir / "save.db").string(), nullptr);
        // Rows the game never touches (another tool's, or a save grown by
        // hand): a flush must cost what the changed keys cost regardless.
        const std::string filler(1024, 'x');
        for (int i = 0; i < extraRows; ++i) store->SetString("extra." + std::to_string(i), filler);
        if (extraRows) store->Flush();
        for (int i = 0; i < 37; ++i) {
            const std::size_t size = i < 20 ? 1100 : 1600;
            trees.push_back({TreeJson(i, 0, size), TreeJson(i, 1, size)});
            keys.push_back("tree." + std::to_string(i));
            shown.push_back(0);
        }
        Step(0);
    }
    ~Frame() {
        store.reset();
        fs::remove_all(dir);
    }
    // Sets every key, `changes` of the trees with new text, and flushes.
    std::size_t Step(int changes) {
        std::size_t changed = 0;
        for (int c = 0; c < changes; ++c) {
            const std::size_t i = (frame * 7 + static_cast<std::uint64_t>(c) * 11) % trees.size();
            shown[i] ^= 1;
            changed += trees[i][shown[i]].size();
        }
        for (std::size_t i = 0; i < trees.size(); ++i) store->SetString(keys[i], trees[i][shown[i]]);
        const std::string cash = std::to_string(1000000 + frame * 37), taps = std::to_string(frame);
        store->SetString("cash", cash);
        store->SetString("taps", taps);
        store->Flush();
        ++frame;
        return changed + cash.size() + taps.size();
    }
};

void Run(benchmark::State& state, int changes, int extraRows = 0) {
    Frame f(extraRows);
    const auto wal = f.store->walBytes();
    const auto written = WrittenBytes();
    std::uint64_t changed = 0;
    for (auto _ : state) changed += f.Step(changes);
    auto perFrame = [](std::uint64_t total) {
        return benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
    };
    state.counters["changed_bytes_per_frame"] = perFrame(changed);
    state.counters["wal_bytes_per_frame"] = perFrame(f.store->walBytes() - wal);
    state.counters["written_bytes_per_frame"] = perFrame(WrittenBytes() - written);
}

// A few trees change a frame (a tap, a growth step); cash and taps always do.
void BM_LateGameFrame(benchmark::State& state) { Run(state, 2); }
void BM_EveryKeyChanges(benchmark::State& state) { Run(state, 37); }
void BM_LateGameFrameBeside100kRows(benchmark::State& state) { Run(state, 2, 100000); }

BENCHMARK(BM_LateGameFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_EveryKeyChanges)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_LateGameFrameBeside100kRows)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
