#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_resources.h"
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

bool SdlBrowser::OpenExternally(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

namespace {
// The background event may come on another thread: only raise a flag here.
std::atomic<bool> gBackground{false};
int SDLCALL Filter(void*, SDL_Event* e) {
    if (e->type == SDL_APP_WILLENTERBACKGROUND || e->type == SDL_APP_TERMINATING) gBackground = true;
    return 1;
}

Vec2 ToLogical(SDL_Renderer* r, int logicalH, int wx, int wy) {
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(r, wx, wy, &lx, &ly);
    return {lx, static_cast<float>(logicalH) - ly};
}
}  // namespace

int RunWindow(Engine& engine, TouchTracker& touches, const WindowConfig& cfg, const LoopHooks& hooks) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        engine.log().Write(std::string("No window could be opened: ") + SDL_GetError());
        return 3;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetEventFilter(Filter, nullptr);
    SDL_DisplayMode mode{};
    bool sixty = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate == 60;
    int winH = 960, winW = 540;
    if (mode.h > 0) {
        winH = std::min(cfg.logicalH / 2, mode.h * 85 / 100);
        winW = winH * cfg.logicalW / cfg.logicalH;
    }
    SDL_Window* win = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        engine.log().Write(std::string("No window could be opened: ") + SDL_GetError());
        SDL_Quit();
        return 3;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (sixty ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* ren = SDL_CreateRenderer(win, -1, flags);
    if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    SDL_RenderSetLogicalSize(ren, cfg.logicalW, cfg.logicalH);
    auto pixelScale = [&] {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(ren, &ow, &oh);
        return std::max(0.25f, std::min(ow / float(cfg.logicalW), oh / float(cfg.logicalH)));
    };
    Resources res(ren, pixelScale(), &engine.log());
    SceneRenderer renderer(ren, res, cfg.logicalW, cfg.logicalH);

    const double period = 1.0 / 60;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool firstFrame = true;
    bool running = true;
    Button* held = nullptr;
    double carry = 0;
    long long frames = 0;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) res.SetPixelScale(pixelScale());
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
                    break;
                case SDL_KEYDOWN:
                    if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat &&
                        hooks.onBack)
                        hooks.onBack();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                        Vec2 p = ToLogical(ren, cfg.logicalH, e.button.x, e.button.y);
                        touches.Down(-1, p);
                        held = renderer.ButtonAt(engine.scene(), p);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                        touches.Move(-1, ToLogical(ren, cfg.logicalH, e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                        Vec2 p = ToLogical(ren, cfg.logicalH, e.button.x, e.button.y);
                        touches.Up(-1, p);
                        if (held && renderer.ButtonAt(engine.scene(), p) == held) held->Press();
                        held = nullptr;
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    int ww = 0, wh = 0;
                    SDL_GetWindowSize(win, &ww, &wh);
                    Vec2 p = ToLogical(ren, cfg.logicalH, static_cast<int>(e.tfinger.x * ww),
                                       static_cast<int>(e.tfinger.y * wh));
                    int id = static_cast<int>(e.tfinger.fingerId);
                    if (e.type == SDL_FINGERDOWN) {
                        bool first = !touches.anyDown();
                        touches.Down(id, p);
                        if (first) held = renderer.ButtonAt(engine.scene(), p);
                    } else if (e.type == SDL_FINGERMOTION) {
                        touches.Move(id, p);
                    } else {
                        touches.Up(id, p);
                        if (held && renderer.ButtonAt(engine.scene(), p) == held) held->Press();
                        held = nullptr;
                    }
                    break;
                }
                default: break;
            }
        }
        if (gBackground.exchange(false) && hooks.onBackground) hooks.onBackground();
        if (!running) break;

        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = (now - last) / freq;
        last = now;
        // Game frames to run now: one per 1/60 s of real time (times the speed).
        carry += firstFrame ? period * cfg.speed : elapsed * cfg.speed;
        int steps = 0;
        while (carry + 1e-9 >= period && steps < 240) {
            carry -= period;
            if (hooks.beforeFrame) hooks.beforeFrame(frames);
            engine.input().SetTouches(touches.NextFrame());
            engine.Step(firstFrame ? 0.0f : static_cast<float>(period));
            firstFrame = false;
            ++frames;
            ++steps;
            if (hooks.shouldQuit && hooks.shouldQuit()) running = false;
            if (cfg.maxFrames >= 0 && frames >= cfg.maxFrames) running = false;
            if (!running) break;
        }
        if (carry > period * 4) carry = 0;  // a long stall is not made up
        Uint32 wflags = SDL_GetWindowFlags(win);
        bool visible = !(wflags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
        if (visible) {
            if (held && !held->object().IsLive()) held = nullptr;
            renderer.Draw(engine.scene(), held);
            SDL_RenderPresent(ren);
        }
        if (!visible || !sixty) {
            // Sleep to the next 1/60 s boundary: the pace never follows the display.
            double spent = (SDL_GetPerformanceCounter() - last) / freq;
            double wait = period - spent - carry;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}

bool SaveScreenshot(Engine& engine, const std::string& path) {
    const int w = engine.input().screenWidth(), h = engine.input().screenHeight();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surface);
    if (!ren) {
        SDL_FreeSurface(surface);
        return false;
    }
    bool ok;
    {
        Resources res(ren, 1.0f, &engine.log());
        SceneRenderer renderer(ren, res, w, h);
        renderer.Draw(engine.scene(), nullptr);
        SDL_RenderPresent(ren);
        ok = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    SDL_DestroyRenderer(ren);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace regrow::sdl
