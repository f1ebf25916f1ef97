// A screen-sized picture rasterised whole (IMG_LoadSizedSVG_RW) and in
// slices (SvgBands, as the page makes pictures ahead): the whole run's time,
// the parse (the one piece not sliced), the longest slice of
// Prerasteriser::kSliceMs and the longest single step, and the slices' sum.
// Counters in milliseconds, per picture at 1080x1920 and 540x960.
//
// Needs the window driver: the target must link regrow_sdl.
#include <benchmark/benchmark.h>

#if defined(REGROW_HAVE_SDL)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "content/sprites.h"
#include "platform/sdl/prerasteriser.h"
#include "platform/sdl/svg_bands.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

const char* const kPictures[] = {"tap_bg_2", "menu_bg", "env_bg_2", "prod_bg_2"};

void BM_Raster(benchmark::State& state) {
    const std::string name = kPictures[state.range(0)];
    const std::string file = regrow::content::AssetDir() + "/sprites/" + name + ".svg";
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    state.SetLabel(name);
    double whole = 0, parse = 0, slice = 0, step = 0, sum = 0;
    int slices = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        SDL_FreeSurface(regrow::sdl::RasterisePicture(file, w, h));
        whole = Ms(Clock::now() - t0);
        t0 = Clock::now();
        regrow::sdl::SvgBands bands(file, w, h);
        parse = Ms(Clock::now() - t0);
        sum = parse;
        for (bool done = false; !done; ++slices) {
            t0 = Clock::now();
            done = bands.Work(regrow::sdl::Prerasteriser::kSliceMs);
            const double ms = Ms(Clock::now() - t0);
            slice = std::max(slice, ms);
            sum += ms;
        }
        SDL_FreeSurface(bands.Take());
        regrow::sdl::SvgBands steps(file, w, h);
        for (bool done = false; !done;) {
            t0 = Clock::now();
            done = steps.Work(0);
            step = std::max(step, Ms(Clock::now() - t0));
        }
        SDL_FreeSurface(steps.Take());
    }
    state.counters["whole_ms"] = whole;
    state.counters["parse_ms"] = parse;
    state.counters["slice_max_ms"] = slice;
    state.counters["step_max_ms"] = step;
    state.counters["sliced_sum_ms"] = sum;
    state.counters["slices"] = slices;
}
BENCHMARK(BM_Raster)
    ->ArgsProduct({{0, 1, 2, 3}, {1080}, {1920}})
    ->ArgsProduct({{0, 1, 2, 3}, {540}, {960}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
#endif

BENCHMARK_MAIN();
