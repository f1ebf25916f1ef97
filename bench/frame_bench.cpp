// The tap screen's frame: one engine step and one draw, for a minute of
// frames (3600) with a tap on the pile every 10th frame. The software
// renderer at the window's usual half size and at full size, and, where a
// window opens (run it under xvfb-run), the window's own renderer.
// Counters: median, 99th percentile and worst frame in milliseconds; the
// first frame (pictures rasterised) apart. BM_EnterGameSoftware: the first
// frame of the game after the menu, with and without what the page makes
// ahead (pictures, fonts, labels, the pictures' sizes).
//
// Needs the window driver: the target must link regrow_sdl.
#include <benchmark/benchmark.h>

#if defined(REGROW_HAVE_SDL)
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "app/scene_needs.h"
#include "content/game_scene.h"
#include "content/sprites.h"
#include "platform/headless/headless_driver.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_resources.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 3600;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs the minute, timing each frame's step and draw.
void Minute(benchmark::State& state, regrow::HeadlessDriver& driver, const std::function<void()>& draw) {
    std::vector<double> frame, step;
    frame.reserve(kFrames);
    step.reserve(kFrames);
    double first = 0;
    for (auto _ : state) {
        frame.clear();
        step.clear();
        for (int i = 0; i < kFrames; ++i) {
            if (i % 10 == 0) driver.QueueTouch({540, 900});
            auto t0 = Clock::now();
            driver.Frame(1.0f / 60);
            auto t1 = Clock::now();
            draw();
            auto t2 = Clock::now();
            if (i == 0 && first == 0) {
                first = Ms(t2 - t0);
                continue;
            }
            step.push_back(Ms(t1 - t0));
            frame.push_back(Ms(t2 - t0));
        }
    }
    auto at = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v[static_cast<std::size_t>(q * (v.size() - 1))];
    };
    state.counters["first_ms"] = first;
    state.counters["step_median_ms"] = at(step, 0.5);
    state.counters["median_ms"] = at(frame, 0.5);
    state.counters["p99_ms"] = at(frame, 0.99);
    state.counters["worst_ms"] = at(frame, 1.0);
}

struct Game {
    regrow::MemoryStore store;
    regrow::HeadlessDriver driver{store, 1};
    Game() {
        regrow::content::RegisterScenes(driver.engine());
        driver.LoadScene("1");
    }
};

void BM_TapScreenSoftware(benchmark::State& state) {
    Game g;
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    regrow::sdl::Offscreen out(w, h, 1080, 1920, &g.driver.log());
    if (!out.ok()) return state.SkipWithError(SDL_GetError());
    Minute(state, g.driver, [&] { out.Draw(g.driver.engine().scene()); });
}
BENCHMARK(BM_TapScreenSoftware)->Args({540, 960})->Args({1080, 1920})->Iterations(1)->Unit(benchmark::kMillisecond);

// Entering the game from the menu with the software renderer: the menu shows
// (a frame every 1/60 s) until the pictures are rasterised ahead, or for a
// second without that; then the first game frame (scene built, stepped and
// drawn) against the median of the next 600. Arguments: output size, ahead.
void BM_EnterGameSoftware(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const bool ahead = state.range(2) != 0;
    for (auto _ : state) {
        regrow::MemoryStore store;
        regrow::HeadlessDriver driver{store, 1};
        regrow::content::RegisterScenes(driver.engine());
        driver.LoadScene("0");
        regrow::sdl::Offscreen out(w, h, 1080, 1920, &driver.log());
        if (!out.ok()) return state.SkipWithError(SDL_GetError());
        if (ahead) {
            regrow::SceneNeeds game = regrow::NeedsOfGame(store);
            out.resources().Prerasterise(std::move(game.pictures));
            std::vector<regrow::sdl::FontStyle> fonts;
            for (const auto& s : game.labelStyles) fonts.push_back({s.fontSize, s.bold, s.outlineWidth});
            out.resources().WarmFonts(std::move(fonts));
            // As the page prepares: the sizes of the scene's pictures read
            // into the run's assets, its first labels made.
            for (const auto& name : game.spriteNames) regrow::content::LoadSprite(driver.assets(), name);
            out.resources().WarmLabels(std::move(game.labels));
        }
        int menuFrames = 0;
        const auto menuStart = Clock::now();
        while (ahead ? !out.resources().prerasterised() || !out.resources().fontsWarm() || !out.resources().labelsWarm()
                     : menuFrames < 60) {
            driver.Frame(1.0f / 60);
            out.resources().QuietFrame();
            out.Draw(driver.engine().scene());
            ++menuFrames;
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        const double menuMs = Ms(Clock::now() - menuStart);
        auto t0 = Clock::now();
        driver.LoadScene("1");
        driver.Frame(1.0f / 60);
        const auto stepped = Clock::now();
        out.Draw(driver.engine().scene());
        const double first = Ms(Clock::now() - t0);
        state.counters["first_step_ms"] = Ms(stepped - t0);
        std::vector<double> frame;
        for (int i = 0; i < 600; ++i) {
            auto t1 = Clock::now();
            driver.Frame(1.0f / 60);
            out.Draw(driver.engine().scene());
            frame.push_back(Ms(Clock::now() - t1));
        }
        std::sort(frame.begin(), frame.end());
        const double median = frame[frame.size() / 2];
        state.counters["menu_ms"] = menuMs;
        state.counters["first_ms"] = first;
        state.counters["median_ms"] = median;
        state.counters["first_in_frames"] = first / median;
    }
}
BENCHMARK(BM_EnterGameSoftware)
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The game scene as a new game enters it, untouched, for 20 s of frames at a
// phone's output (1170x2532), its save in a SQLite file as the game keeps it:
// each frame stepped, then drawn only when its record changed. The first 5 s
// hold the tap indicator's drain, the rest a scene at rest. Counters (ms):
// step_median (the rules and the store's flush), record_median (layout and
// the record's comparison, in frames not drawn), work_median and work_p95
// (all of a frame); shown_first5s and shown_rest, the per cent of frames
// drawn.
void BM_IdleGameFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("regrow-idle-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (auto _ : state) {
        regrow::DebugLog openLog;
        auto store = regrow::SqliteStore::Open((dir / "save.db").string(), &openLog);
        if (!store) return state.SkipWithError("no store");
        regrow::HeadlessDriver driver{*store, 1};
        driver.log().KeepLines(false);
        regrow::content::RegisterScenes(driver.engine());
        driver.LoadScene("Game");
        regrow::sdl::Offscreen out(1170, 2532, 1080, 1920, &driver.log());
        if (!out.ok()) return state.SkipWithError(SDL_GetError());
        auto& renderer = out.sceneRenderer();
        for (int i = 0; i < 3; ++i) {  // past the entering
            driver.Frame(1.0f / 60);
            renderer.Draw(driver.engine().scene(), nullptr);
        }
        constexpr int kIdle = 1200, kDrain = 300;
        std::vector<double> step, record, work;
        int shownDrain = 0, shownRest = 0;
        for (int i = 0; i < kIdle; ++i) {
            const auto t0 = Clock::now();
            driver.Frame(1.0f / 60);
            const auto t1 = Clock::now();
            const bool drawn = renderer.DrawIfChanged(driver.engine().scene(), nullptr);
            const auto t2 = Clock::now();
            if (drawn)
                ++(i < kDrain ? shownDrain : shownRest);
            else
                record.push_back(Ms(t2 - t1));
            step.push_back(Ms(t1 - t0));
            work.push_back(Ms(t2 - t0));
        }
        auto at = [](std::vector<double> v, double q) {
            std::sort(v.begin(), v.end());
            return v[static_cast<std::size_t>(q * (v.size() - 1))];
        };
        state.counters["step_median"] = at(step, 0.5);
        if (!record.empty()) state.counters["record_median"] = at(record, 0.5);
        state.counters["work_median"] = at(work, 0.5);
        state.counters["work_p95"] = at(work, 0.95);
        state.counters["shown_first5s"] = 100.0 * shownDrain / kDrain;
        state.counters["shown_rest"] = 100.0 * shownRest / (kIdle - kDrain);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_IdleGameFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TapScreenWindow(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError(SDL_GetError());
    SDL_Window* win = SDL_CreateWindow("bench", 0, 0, 540, 960, 0);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
    if (!ren) {
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return state.SkipWithError("no window renderer");
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(ren, &info);
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + "/" + info.name);
    SDL_RenderSetLogicalSize(ren, 1080, 1920);
    {
        Game g;
        regrow::sdl::Resources res(ren, 0.5f, &g.driver.log());
        regrow::sdl::SceneRenderer renderer(ren, res, 1080, 1920);
        Minute(state, g.driver, [&] {
            SDL_PumpEvents();
            renderer.Draw(g.driver.engine().scene(), nullptr);
            SDL_RenderPresent(ren);
        });
    }
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_TapScreenWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
#endif

BENCHMARK_MAIN();
