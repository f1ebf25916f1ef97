#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/sdl/full_screen.h"
#include "platform/sdl/kept_frame.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/pointer_input.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_resources.h"
#include "platform/sdl/window_placement.h"
#include "platform/services/debug_log.h"
#include "platform/ui/ui.h"

namespace regrow::sdl {

std::string PrefPath() {
    char* p = SDL_GetPrefPath("regrow", "regrow");
    if (!p) return {};
    std::string s = p;
    SDL_free(p);
    return s;
}

void ShowError(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

bool SdlBrowser::OpenExternally(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

// --- frame clock ---

int FrameClock::Advance(double elapsed) {
    const double p = kPeriod;
    if (first_) {
        first_ = false;
        int n = std::max(1, static_cast<int>(std::floor(speed_ + 1e-9)));
        carry_ = std::max(0.0, (speed_ - n) * p);
        return n;
    }
    carry_ += std::max(0.0, elapsed) * speed_;
    // A frame shown a little early still runs its step: the jitter of a
    // sleeping or vsynced loop never gives a frame of two steps and one of none.
    int n = static_cast<int>(std::floor(carry_ / p + 0.25));
    carry_ -= n * p;
    // A slow display still gets every step it owes, up to the engine's
    // longest frame; a longer stall (a dragged window, a debugger) is not made
    // up, as the engine caps a frame's time.
    const int burst = std::max(1, static_cast<int>(std::lround(speed_ * FrameTime::kMaxFrame / p)));
    if (n > burst) {
        n = burst;
        carry_ = 0;
    }
    return n;
}

float FrameClock::NextStepSeconds() {
    if (!stepped_) {
        stepped_ = true;
        return 0;
    }
    return static_cast<float>(kPeriod);
}

// --- the window ---

namespace {
// Called on whatever thread the system uses: only raise flags here.
std::atomic<bool> gBackground{false};
std::atomic<bool> gTerminating{false};
int SDLCALL Filter(void*, SDL_Event* e) {
    if (e->type == SDL_APP_WILLENTERBACKGROUND) gBackground = true;
    if (e->type == SDL_APP_TERMINATING) {
        gBackground = true;
        gTerminating = true;
    }
    return 1;
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

bool SixtyHertz(SDL_Window* win) {
    SDL_DisplayMode mode{};
    int display = win ? SDL_GetWindowDisplayIndex(win) : 0;
    return SDL_GetCurrentDisplayMode(std::max(0, display), &mode) == 0 && mode.refresh_rate >= 59 &&
           mode.refresh_rate <= 61;
}

bool SaveWindow(SDL_Renderer* ren, const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(ren, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}
std::vector<WindowRect> UsableDisplays() {
    std::vector<WindowRect> out;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// Where the last run left the window, or the first window's place.
WindowRect InitialPlace(PlayerSettings& settings, const WindowConfig& cfg) {
    auto displays = UsableDisplays();
    if (cfg.rememberPlace) {
        TakeOverPlacementFile(settings, cfg.olderPlaceFile);
        if (auto r = RememberedWindow(settings, displays)) return *r;
    }
    if (displays.empty()) return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.logicalW / 2, cfg.logicalH / 2};
    return FirstWindow(displays.front(), cfg.logicalW, cfg.logicalH);
}

void RememberPlace(SDL_Window* win, PlayerSettings& settings, const WindowConfig& cfg) {
    if (!cfg.rememberPlace) return;
    // A maximised or full-screen window keeps the place it had before.
    if (SDL_GetWindowFlags(win) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    WindowRect r;
    SDL_GetWindowPosition(win, &r.x, &r.y);
    SDL_GetWindowSize(win, &r.w, &r.h);
    RememberWindow(settings, r);
}
}  // namespace

namespace {

void PrepareProcess() {
#if defined(__GLIBC__)
    // Pictures, labels and the software renderer's textures are blocks of
    // hundreds of kilobytes to megabytes, made and freed all along. glibc
    // raises its mmap threshold after the first such free, and from then on
    // they come from the heap and leave holes in it (60 MB of a played minute
    // on a large window); fixed at its first value, each goes back when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as fingers
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

struct OpenedWindow {
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    bool vsynced = false;
    std::optional<FullScreen> fullScreen;
};

void CloseVideo(SDL_Window* win) {
    if (win) SDL_DestroyWindow(win);
    SDL_SetEventFilter(nullptr, nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The window where the last run left it, with a renderer; false (and a log
// line) when there is none.
bool OpenWindow(Engine& engine, const WindowConfig& cfg, OpenedWindow& out) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        engine.log().Write(std::string("No window could be opened: ") + SDL_GetError());
        return false;
    }
    SDL_SetEventFilter(Filter, nullptr);
    const WindowRect place = InitialPlace(engine.settings(), cfg);
    out.win = SDL_CreateWindow(cfg.title.c_str(), place.x, place.y, place.w, place.h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!out.win) {
        engine.log().Write(std::string("No window could be opened: ") + SDL_GetError());
        CloseVideo(nullptr);
        return false;
    }
    // Narrower than this, the portrait screen's labels are too small to read.
    SDL_SetWindowMinimumSize(out.win, kMinWindowW, kMinWindowH);
    out.fullScreen.emplace(out.win, engine.settings());
    // Vsync paces the loop only on a 60 Hz display; elsewhere a limiter does.
    const bool vsync = SixtyHertz(out.win);
    out.ren = SDL_CreateRenderer(out.win, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!out.ren) out.ren = SDL_CreateRenderer(out.win, -1, SDL_RENDERER_SOFTWARE);
    if (!out.ren) {
        engine.log().Write(std::string("No renderer for the window: ") + SDL_GetError());
        CloseVideo(out.win);
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(out.ren, &info);
    out.vsynced = vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    engine.log().Write(std::string("Window renderer: ") + (info.name ? info.name : "?") +
                       (out.vsynced ? ", vsync" : ", frame limiter"));
    SDL_RenderSetLogicalSize(out.ren, cfg.logicalW, cfg.logicalH);
    return true;
}

float PixelScale(SDL_Renderer* ren, const WindowConfig& cfg) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(ren, &ow, &oh);
    return std::max(0.25f, std::min(ow / float(cfg.logicalW), oh / float(cfg.logicalH)));
}

// What the window loop keeps from frame to frame.
struct WindowLoop {
    Engine& engine;
    TouchTracker& touches;
    const WindowConfig& cfg;
    const LoopHooks& hooks;
    SDL_Renderer* ren;
    Resources& res;
    SceneRenderer& renderer;
    KeptFrame& kept;
    PointerInput& pointers;
    FullScreen& fullScreen;
    bool running = true;
    bool background = false;
    bool starting = false;  // the scene built in the last frame starts in this one

    // The events queued since the last frame.
    void HandleEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (pointers.Handle(e, touches, renderer, engine.scene())) continue;
            if (fullScreen.Handle(e)) continue;
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_APP_DIDENTERFOREGROUND: background = false; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) res.SetPixelScale(PixelScale(ren, cfg));
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
                    // The system may have dropped what the window showed.
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                        e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        renderer.Invalidate();
                    break;
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    res.Clear();
                    kept.Drop();
                    renderer.Invalidate();
                    break;
                case SDL_KEYDOWN:
                    if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat &&
                        hooks.onBack)
                        hooks.onBack();
                    break;
                default: break;
            }
        }
        // What the event filter saw, perhaps on another thread.
        if (gBackground.exchange(false)) {
            background = true;
            if (hooks.onBackground) hooks.onBackground();
        }
        if (gTerminating.exchange(false)) running = false;
    }

    // As many fixed-pace steps as the clock owes. True while a new scene is
    // not yet to be drawn: it is built in one frame and its components start
    // in the next (until then its labels hold their first texts: no cash, no
    // rates), a step each, as on the page; it is first drawn in the third.
    bool Step(FrameClock& clock, int steps, long long& frames) {
        bool built = false;
        const bool starts = starting;
        if (steps > 0) starting = false;  // a frame with no step due starts nothing
        for (int i = 0; i < steps && running; ++i) {
            if (hooks.beforeFrame) hooks.beforeFrame(frames);
            engine.input().SetTouches(touches.NextFrame());
            const int scene = engine.currentSceneIndex();
            engine.Step(clock.NextStepSeconds());
            built = engine.currentSceneIndex() != scene;
            ++frames;
            if (hooks.shouldQuit && hooks.shouldQuit()) running = false;
            if (cfg.maxFrames >= 0 && frames >= cfg.maxFrames) running = false;
            if (built || starts) {
                clock.Defer(steps - i - 1);
                starting = built;
                break;
            }
        }
        return built || starts;
    }
};

// A working vsync has already waited; otherwise sleep to the next 1/60 s, so
// the pace never follows the display (or its absence).
void Pace(Clock::time_point frameStart, Clock::time_point& deadline, Clock::duration period, bool waitedForVsync) {
    const Clock::time_point after = Clock::now();
    deadline += period;
    if (waitedForVsync && after - frameStart >= period / 2) {
        deadline = after;
    } else if (after > deadline + 4 * period) {
        deadline = after;  // far behind: start afresh rather than rush
    } else if (deadline > after) {
        std::this_thread::sleep_for(deadline - after);
    }
}

}  // namespace

int RunWindow(Engine& engine, TouchTracker& touches, const WindowConfig& cfg, const LoopHooks& hooks) {
    PrepareProcess();
    OpenedWindow w;
    if (!OpenWindow(engine, cfg, w)) return 3;
    bool saved = false;
    {
        Resources res(w.ren, PixelScale(w.ren, cfg), &engine.log());
        res.Prerasterise(cfg.prerasterise);
        res.WarmFonts(cfg.warmFonts);
        SceneRenderer renderer(w.ren, res, cfg.logicalW, cfg.logicalH);
        KeptFrame kept(w.ren, cfg.logicalW, cfg.logicalH);
        PointerInput pointers(cfg.logicalW, cfg.logicalH);
        FrameClock clock(cfg.speed);
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FrameClock::kPeriod));
        Clock::time_point last = Clock::now(), deadline = last;
        WindowLoop loop{engine, touches, cfg, hooks, w.ren, res, renderer, kept, pointers, *w.fullScreen};
        long long frames = 0;
        while (loop.running) {
            const Clock::time_point frameStart = Clock::now();
            loop.HandleEvents();
            if (!loop.running) break;
            w.fullScreen->Follow();

            const Clock::time_point now = Clock::now();
            const int steps = clock.Advance(Seconds(now - last));
            last = now;
            const bool unstarted = loop.Step(clock, steps, frames);
            if (!hooks.quietFrame || hooks.quietFrame()) {
                res.QuietFrame();
            } else {
                res.OrdinaryFrame();
            }
            const Uint32 flags = SDL_GetWindowFlags(w.win);
            const bool visible = !loop.background && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
            const bool shoot = !loop.running && !cfg.screenshotPath.empty();
            if (!visible || shoot) renderer.Invalidate();  // shown again, or read back: drawn afresh
            // A frame that would look as the last is neither drawn nor
            // presented; one that would is drawn where it changed. A scene
            // just built is first drawn once started: the last picture stays.
            if (visible && (!unstarted || shoot) && renderer.Changed(engine.scene(), pointers.shownPressed())) {
                bool fresh = false;
                renderer.SetTargetKeepsPixels(kept.Begin(fresh));
                renderer.DrawChanged(pointers.shownPressed(), fresh);
                kept.End(true);
                if (shoot) saved = SaveWindow(w.ren, cfg.screenshotPath);
                SDL_RenderPresent(w.ren);
                if (hooks.frameShown) hooks.frameShown();
            }
            Pace(frameStart, deadline, period, visible && w.vsynced);
        }
    }
    RememberPlace(w.win, engine.settings(), cfg);
    SDL_DestroyRenderer(w.ren);
    CloseVideo(w.win);
    if (!cfg.screenshotPath.empty() && !saved && !SaveScreenshot(engine, cfg.screenshotPath)) {
        engine.log().Write("Could not write " + cfg.screenshotPath);
        return 1;
    }
    return 0;
}

bool SaveScreenshot(Engine& engine, const std::string& path) {
    const int w = engine.input().screenWidth(), h = engine.input().screenHeight();
    Offscreen out(w, h, w, h, &engine.log());
    if (!out.ok()) return false;
    out.Draw(engine.scene());
    return out.SavePng(path);
}

}  // namespace regrow::sdl
