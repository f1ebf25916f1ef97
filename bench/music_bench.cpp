// The themes' streamed synthesis: milliseconds of CPU per second of music
// (one theme plays at a time), what the mixer's callback spends on it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "theme_streams.h"

namespace {

void BM_ThemeStream(benchmark::State& state) {
    double music = 0, ms = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        music += regrow::StreamThemes(20);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms_per_s"] = ms / music;
}
BENCHMARK(BM_ThemeStream)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
