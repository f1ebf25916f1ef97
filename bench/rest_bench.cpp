// The window's cost at rest: the real frame loop (RunWindow) on a new game's
// menu, and in its game scene with nobody touching it, without sound. After 3
// s to settle (pictures made ahead, the scene entered), the process's CPU
// time over 5 s of wall-clock time, in per cent of one core; where the X
// server's pid is in REGROW_XSERVER_PID, its CPU over the same time too (it
// receives every presented frame). Counters: cpu_pct, xserver_pct, and
// shown_per_s, the frames drawn and presented a second.
//
// Needs a display: scripts/cpu_at_rest.sh runs it under its own Xvfb.
#include <benchmark/benchmark.h>

#if defined(REGROW_HAVE_SDL)
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/scene_needs.h"
#include "content/game_scene.h"
#include "platform/assets/asset.h"
#include "platform/headless/recording_audio.h"
#include "platform/input/input.h"
#include "platform/input/touch_tracker.h"
#include "platform/loop/engine.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/debug_log.h"
#include "platform/services/random.h"
#include "platform/store/memory_store.h"

namespace regrow {
namespace {

using Clock = std::chrono::steady_clock;
constexpr long long kSettleFrames = 180, kMeasureFrames = 300;

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Another process's CPU seconds from /proc, or a negative number.
double OtherCpuSeconds(const char* pidText) {
    if (!pidText || !*pidText) return -1;
    std::ifstream in(std::string("/proc/") + pidText + "/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double user = 0, sys = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) user = std::stod(field);
        if (i == 15) sys = std::stod(field);
    }
    return (user + sys) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void AtRest(benchmark::State& state, int scene) {
    const char* xserver = std::getenv("REGROW_XSERVER_PID");
    for (auto _ : state) {
        MemoryStore store;
        Random random(1);
        DebugLog log;
        log.KeepLines(false);
        Input input;
        RecordingAudio audio;
        RecordingBrowser browser;
        AssetRegistry assets;
        Engine engine(Services{&store, &random, &log, &input, &audio, &browser, &assets});
        audio.SetClock(&engine.time());
        content::RegisterScenes(engine);
        engine.LoadScene(0);
        TouchTracker touches;
        sdl::WindowConfig cfg;
        SceneNeeds game = NeedsOfGame(store);
        cfg.prerasterise = std::move(game.pictures);
        for (const LabelStyle& s : game.labelStyles) cfg.warmFonts.push_back({s.fontSize, s.bold, s.outlineWidth});
        cfg.maxFrames = kSettleFrames + kMeasureFrames;
        double cpu0 = 0, x0 = 0;
        Clock::time_point t0;
        long long shown = 0, shownAt0 = 0;
        sdl::LoopHooks hooks;
        hooks.quietFrame = [&] { return engine.currentSceneIndex() == 0; };
        hooks.beforeFrame = [&](long long frame) {
            if (frame == kSettleFrames / 2 && scene != 0) engine.LoadScene(scene);
            if (frame == kSettleFrames) {
                cpu0 = ProcessCpuSeconds();
                x0 = OtherCpuSeconds(xserver);
                t0 = Clock::now();
                shownAt0 = shown;
            }
        };
        hooks.frameShown = [&] { ++shown; };
        if (sdl::RunWindow(engine, touches, cfg, hooks) != 0) return state.SkipWithError("no window");
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.counters["cpu_pct"] = 100 * (ProcessCpuSeconds() - cpu0) / wall;
        if (x0 >= 0) state.counters["xserver_pct"] = 100 * (OtherCpuSeconds(xserver) - x0) / wall;
        state.counters["shown_per_s"] = static_cast<double>(shown - shownAt0) / wall;
    }
}

void BM_WindowAtRestMenu(benchmark::State& state) { AtRest(state, 0); }
void BM_WindowAtRestGame(benchmark::State& state) { AtRest(state, 1); }
BENCHMARK(BM_WindowAtRestMenu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WindowAtRestGame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace regrow
#endif

BENCHMARK_MAIN();
