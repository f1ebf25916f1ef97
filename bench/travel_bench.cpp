// Importing a late game: the whole file checked (format, keys, every record
// read as its type), then put in place of a game on a real save file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/services/debug_log.h"
#include "platform/store/sqlite_store.h"
#include "records/travel/import_check.h"
#include "records/travel/save_transfer.h"

namespace {

namespace fs = std::filesystem;

// Starts from this source file's path as the compiler recorded it, two levels up to the root and
// down into the fixtures, so the source tree must still be there at run time.
std::string LateGame() {
    std::ifstream in(fs::path(__FILE__).parent_path().parent_path() / "tests/fixtures/late_game.regrow",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_CheckLateGame(benchmark::State& state) {
    // Read before the loop, so that disk time stays out of the figure.
    const std::string bytes = LateGame();
    for (auto _ : state) benchmark::DoNotOptimize(regrow::travel::ReadImport(bytes));
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CheckLateGame);

void BM_ImportLateGame(benchmark::State& state) {
    const std::string bytes = LateGame();
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("regrow-travel-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    regrow::DebugLog log;
    auto store = regrow::SqliteStore::Open((dir / "regrow.db").string(), &log);
    const auto files = regrow::travel::TravelFiles::Beside((dir / "regrow-settings.ini").string());
    // All passes share one open store, so from the second on an import meets what the pass before
    // left.
    for (auto _ : state) {
        auto r = regrow::travel::ImportSave(*store, bytes, files);
        if (!r.done) state.SkipWithError(r.message.c_str());
    }
    // The store must be closed before its folder is removed under it.
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_ImportLateGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
