// The cash label of a new game, a new number every frame, drawn into its
// texture by the software renderer at the phone's pixel scale (1170 wide),
// then laid out as glyphs as a scene's frames lay it, and the lookups of a
// screen's labels that show what they showed before.
//
// Needs the window driver: the target must link regrow_sdl.
#include <benchmark/benchmark.h>

#if defined(REGROW_HAVE_SDL)
#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "economy/number_format.h"
#include "platform/sdl/sdl_resources.h"
#include "platform/services/debug_log.h"
#include "platform/ui/ui.h"

namespace {

constexpr float kPhone = 1170.0f / 1080;

// The software renderer at the phone's size, and the labels' resources over it.
struct Drawn {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1170, 2532, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    regrow::DebugLog log;
    std::unique_ptr<regrow::sdl::Resources> res;
    // False, the bench skipped, where there is no renderer or no font.
    bool Ready(benchmark::State& state) {
        if (!renderer) {
            state.SkipWithError(SDL_GetError());
            return false;
        }
        res = std::make_unique<regrow::sdl::Resources>(renderer, kPhone, &log);
        if (!res->fontsFound()) {
            state.SkipWithError("no font");
            return false;
        }
        return true;
    }
    ~Drawn() {
        res.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
};

regrow::Text Cash() {
    regrow::Text t;
    t.fontSize = 110;
    t.bold = true;
    t.outline = {0.06f, 0.08f, 0.07f, 1};
    t.outlineWidth = 7;
    return t;
}

void BM_CashLabel(benchmark::State& state) {
    Drawn d;
    if (!d.Ready(state)) return;
    regrow::sdl::Resources& res = *d.res;
    regrow::Text cash = Cash();
    double value = 0;
    for (auto _ : state) {
        value += 1.0 / 60;  // one a second
        cash.text = regrow::ShortNumber(value);
        benchmark::DoNotOptimize(res.Label(cash, 1000).texture);
    }
    state.counters["repainted"] = res.repainted();
}
BENCHMARK(BM_CashLabel)->Unit(benchmark::kMicrosecond);

// The same label in the frames of a scene: after its first few changes it
// is laid out as glyphs kept in the atlas, with no image made.
void BM_CashGlyphs(benchmark::State& state) {
    Drawn d;
    if (!d.Ready(state)) return;
    regrow::sdl::Resources& res = *d.res;
    regrow::Text cash = Cash();
    double value = 0;
    for (auto _ : state) {
        // Many more frames than the image's: kept under 1000, where every
        // frame shows a new number.
        value = std::fmod(value + 1.0 / 60, 1000.0);
        cash.text = regrow::ShortNumber(value);
        benchmark::DoNotOptimize(res.Label(cash, 1000).glyphs);
        res.OrdinaryFrame();
    }
    state.counters["laid"] = res.glyphLabelsLaid();
    state.counters["pages"] = static_cast<double>(res.glyphPages());
}
BENCHMARK(BM_CashGlyphs)->Unit(benchmark::kMicrosecond);

// The labels of a screen that show the same as last frame: 40 of them.
void BM_ShownLabels(benchmark::State& state) {
    Drawn d;
    if (!d.Ready(state)) return;
    regrow::sdl::Resources& res = *d.res;
    std::vector<regrow::Text> labels(40);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i].fontSize = 38;
        regrow::RateLabelInto(labels[i].text, static_cast<double>(i), 2, "\n <color=white>per tap</color>");
    }
    for (auto _ : state)
        for (const regrow::Text& t : labels) benchmark::DoNotOptimize(res.Label(t, 400).texture);
}
BENCHMARK(BM_ShownLabels)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif

BENCHMARK_MAIN();
