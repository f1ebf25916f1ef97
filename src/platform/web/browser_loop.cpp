#include "platform/web/browser_loop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

#include "platform/input/input.h"
#include "platform/sdl/pointer_input.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_resources.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/debug_log.h"
#include "platform/web/browser_pictures.h"
#include "platform/web/save_sync.h"

namespace regrow::web {

// The formatter takes the JavaScript for C++.
// clang-format off
bool InBrowser() {
    return EM_ASM_INT({ return (typeof window !== 'undefined' && typeof document !== 'undefined') ? 1 : 0; }) != 0;
}

namespace {
// Asks for the canvas's WebGL context to keep its drawing buffer between
// frames (SDL has no way to), before SDL makes it.
void AskCanvasToKeepPixels() {
    EM_ASM({
        var c = Module.canvas;
        if (!c || c.regrowGetContext) return;
        c.regrowGetContext = c.getContext;
        c.getContext = function(type, attrs) {
            if (/webgl/.test(type)) attrs = Object.assign({}, attrs || {}, {preserveDrawingBuffer: true});
            var ctx = c.regrowGetContext(type, attrs);
            if (ctx && /webgl/.test(type)) c.regrowContext = ctx;
            return ctx;
        };
    });
}

bool CanvasKeepsPixels() {
    return EM_ASM_INT({
        var ctx = Module.canvas && Module.canvas.regrowContext;
        var a = ctx && ctx.getContextAttributes && ctx.getContextAttributes();
        return a && a.preserveDrawingBuffer ? 1 : 0;
    }) != 0;
}
}  // namespace
// clang-format on

namespace {

std::deque<std::function<void()>> gPosted;

// clang-format off
EM_JS(void, PostToPage, (), {
    var run = function () { Module["_regrow_web_posted"](); };
    if (typeof scheduler !== 'undefined' && scheduler.postTask) {
        scheduler.postTask(run);
    } else {
        var c = new MessageChannel();
        c.port1.onmessage = run;
        c.port2.postMessage(0);
    }
});
EM_JS(void, TellStartFailed, (const char* what), {
    if (Module.onStartFailed) Module.onStartFailed(UTF8ToString(what));
});
// For the start's figures (scripts/web/bench.js): when each part was done.
EM_JS(void, MarkStartPart, (const char* part), {
    if (Module.startMs) Module.startMs[UTF8ToString(part)] = performance.now();
});
// The GPU starts on what a task sent it (pictures uploaded) at once, rather
// than all of it when the first frame is shown.
EM_JS(void, FlushCanvas, (), {
    if (typeof GLctx !== 'undefined' && GLctx) GLctx.flush();
});
// The page keeps the canvas unseen (under its loading screen) while the
// start sizes it and makes its renderer: a compositor without a GPU would
// copy it back after each. Seen from here on, that compositor takes what the
// GPU has done so far in a commit of its own, not all of it in the first
// frame's.
EM_JS(void, ShowCanvas, (), {
    if (Module.canvas) Module.canvas.style.visibility = "visible";
});
// How far the first frame's making is, for the loading screen (web/page.js).
EM_JS(void, TellStartMade, (int made, int of), {
    if (Module.onStartMade) Module.onStartMade(made, of);
});
// clang-format on

void RunFrame(void* loop);

// The renderer links a GPU program for each kind of drawing at its first use
// and waits for the GPU to say it linked: done ahead, a kind a task (`kind`
// from 0; false once none is left), the first frame does not wait for each.
// Drawn on the canvas, still unseen (see ShowCanvas; the first frame clears
// it whole): a GPU that prepares its drawing for each target then prepares
// it for the one the frames draw on, and no target's making waits for it.
bool LinkProgram(SDL_Renderer* ren, int kind) {
    static constexpr Uint32 kFormats[] = {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};
    if (kind > 3) return false;
    const SDL_Rect at{0, 0, 1, 1};
    if (kind < 3) {
        if (SDL_Texture* tex = SDL_CreateTexture(ren, kFormats[kind], SDL_TEXTUREACCESS_STATIC, 1, 1)) {
            const Uint32 pixel = 0xffffffff;
            SDL_UpdateTexture(tex, nullptr, &pixel, 4);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(ren, tex, nullptr, &at);
            SDL_RenderFlush(ren);
            SDL_DestroyTexture(tex);
        }
    } else {
        SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 0);
        SDL_RenderFillRect(ren, &at);
        SDL_RenderFlush(ren);
    }
    FlushCanvas();  // the GPU starts on it while the next task runs
    return true;
}

// Links the renderer's programs, a task each, then makes the loop.
void LinkThenLoop(Engine& engine, TouchTracker& touches, SaveSync& sync, std::shared_ptr<BrowserHooks> held,
                  SDL_Renderer* ren, int kind);

class Loop {
public:
    Loop(Engine& engine, TouchTracker& touches, SaveSync& sync, BrowserHooks hooks, SDL_Renderer* ren)
        : engine_(engine),
          touches_(touches),
          sync_(sync),
          hooks_(std::move(hooks)),
          ren_(ren),
          res_(ren, PixelScale(), &engine.log()),
          renderer_(ren, res_, kW, kH),
          pointers_(kW, kH) {
        res_.KeepPicturesIn(&pictures_);
        renderer_.SetTargetKeepsPixels(CanvasKeepsPixels());
    }

    void Frame(bool draw = true) {
        const double start = emscripten_get_now();
        // The page hears of a scene shown a frame later: its history entry
        // is not the entering frame's work.
        if (tellShown_ && hooks_.sceneShown) hooks_.sceneShown(drawnScene_);
        tellShown_ = false;
        // What came while a switch waited is the new scene's, in order.
        if (!Held() && !kept_.empty()) {
            for (const SDL_Event& e : kept_) Handle(e);
            kept_.clear();
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (Held() && ForTheSceneAhead(e))
                kept_.push_back(e);
            else
                Handle(e);
        }
        const double now = start / 1000.0;
        const int steps = clock_.Advance(last_ < 0 ? 0 : now - last_);
        last_ = now;
        bool built = false;
        const bool starts = starting_;
        if (steps > 0) starting_ = false;  // a frame with no step due starts nothing
        for (int i = 0; i < steps; ++i) {
            const int scene = engine_.currentSceneIndex();
            engine_.input().SetTouches(touches_.NextFrame());
            engine_.Step(clock_.NextStepSeconds());
            // A new scene is built, started and first drawn in three frames,
            // one step each: on a slow device the three at once were a frame
            // several ordinary ones long.
            if (engine_.currentSceneIndex() != scene) {
                clock_.Defer(steps - i - 1);
                built = starting_ = true;
                break;
            }
            if (starts) {
                clock_.Defer(steps - i - 1);
                break;
            }
        }
        if (!draw) return;  // its steps alone
        // Nor is it drawn before its components started: as built, it shows
        // its labels' first texts (no cash, no rates). The last picture stays.
        if (built || starts) {
            sync_.Tick(now);
            return;
        }
        const bool quiet = !hooks_.quietFrame || hooks_.quietFrame();
        if (!quiet) res_.OrdinaryFrame();
        const int made = res_.madeAtDraw();
        // A canvas not drawn to keeps showing its last picture: a frame that
        // would look the same is neither drawn nor presented, and where the
        // canvas keeps its drawing buffer, a changed one is drawn where it
        // changed. (Not through a render target: each switch to one asks
        // WebGL for its framebuffer's status, a wait for the GPU process.)
        // A press that asked for a scene still waiting shows until it comes.
        const Button* pressed = Held() ? pointers_.lastPressed() : pointers_.shownPressed();
        if (renderer_.DrawIfChanged(engine_.scene(), pressed)) {
            SDL_RenderPresent(ren_);
            ++shown_;
        }
        if (engine_.currentSceneIndex() != drawnScene_) {
            drawnScene_ = engine_.currentSceneIndex();
            madeEntering_ = res_.madeAtDraw() - made;
            tellShown_ = true;
        }
        if (quiet && drawn_) Prepare(start);
        if (!drawn_) {
            drawn_ = true;
            pictures_.FirstFrameShown();
            EM_ASM({
                if (Module.onFirstFrame) Module.onFirstFrame();
            });
        }
        sync_.Tick(now);
    }

    void Handle(const SDL_Event& e) {
        if (pointers_.Handle(e, touches_, renderer_, engine_.scene())) return;
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    res_.SetPixelScale(PixelScale());
                    renderer_.Invalidate();
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    renderer_.Invalidate();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                res_.Clear();
                renderer_.Invalidate();
                break;
            case SDL_KEYDOWN:
                if (IsBack(e)) Back();
                break;
            default: break;
        }
    }
    static bool IsBack(const SDL_Event& e) {
        return e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
               !e.key.repeat;
    }
    // Taps and Escape after the press that asked for a scene are that
    // scene's, as they were when it came in the same frame.
    static bool ForTheSceneAhead(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: return true;
            default: return IsBack(e);
        }
    }
    bool Held() const { return hooks_.aheadScene >= 0 && engine_.pendingScene() == hooks_.aheadScene; }
    // What the scene ahead shows first is made: its pictures and labels (the
    // rest of its fonts' glyphs and the caller's own preparation come after).
    bool AheadMade() const { return !hooks_.ahead && res_.prerasterised() && res_.labelsWarm(); }
    bool Preparing() const { return preparing_ && hooks_.prepare; }

    // At the end of a frame that asked for the scene ahead, or since: not in
    // the frame that asked, whose press did its own work (the erase, its
    // sound, the save), nor before that scene's first frame is made and the
    // caller's preparation done (its first frame starts every component and
    // draws all: a theme arranged there too passed 50 ms on a phone).
    bool MayEnter() {
        const unsigned long long frame = engine_.time().frame;
        if (askedAt_ == 0) askedAt_ = frame;
        if (frame == askedAt_ || !AheadMade() || Preparing()) return false;
        askedAt_ = 0;
        return true;
    }

    // The first frame's pictures and labels are made, a posted task each
    // slice, before the frames begin.
    void Begin() {
        Ahead& first = hooks_.first;
        firstPictures_ = static_cast<int>(first.pictures.size());
        firstLabels_ = static_cast<int>(first.labels.size());
        res_.Prerasterise(std::move(first.pictures));
        res_.WarmFonts(std::move(first.fonts));
        res_.WarmLabels(std::move(first.labels));
        first = {};
        engine_.SetSceneGate([this](int index) { return index != hooks_.aheadScene || MayEnter(); });
        Post([this] { MakeFirst(); });
    }

    bool Back() { return hooks_.onBack ? hooks_.onBack() : false; }
    PictureCounts Pictures() const {
        // Not before what is ahead is found out (a piece a frame).
        // Ready: everything made ahead, the fonts' glyphs too.
        return {AheadMade() && res_.fontsWarm(), Held(), res_.madeAtDraw(), madeEntering_};
    }
    void SyncNow() { sync_.Now(); }
    FrameCounts Frames() const { return {static_cast<long long>(engine_.time().frame), shown_}; }

private:
    static constexpr int kW = Input::kScreenWidth;
    static constexpr int kH = Input::kScreenHeight;
    // A frame that has already worked this long has no time to spare; one
    // that has works on what is ahead until kBusyMs from its start (a
    // picture is rasterised a few rows at a time): the whole task stays
    // under 50 ms on a phone 4 times slower than this machine.
    static constexpr double kSpareMs = 4;
    static constexpr double kBusyMs = 8;
    // While a switch waits for what is ahead: a frame of the menu at rest
    // then stays under 50 ms on such a phone, and the switch comes sooner.
    static constexpr double kHeldBusyMs = 16;

    // A slice of a frame's time, and no more: a task of the page longer than
    // about 12 ms blocks a phone (4 times slower) beyond 50 ms.
    static constexpr double kFirstSliceMs = 10;

    bool FirstMade() const { return res_.prerasterised() && res_.fontsWarm() && res_.labelsWarm(); }

    // A part of the start, marked for its figures the first time it holds.
    struct StartMark {
        const char* part;
        bool marked = false;
        void Once(bool holds) {
            if (marked || !holds) return;
            MarkStartPart(part);
            marked = true;
        }
    };

    // A call uploads a band of a picture at most: as many as the time holds.
    void QuietFramesUntil(double until, bool (Loop::*done)() const) {
        for (double left = until - emscripten_get_now(); left > 0 && !(this->*done)();
             left = until - emscripten_get_now())
            res_.QuietFrame(left);
    }

    void MakeFirst() {
        QuietFramesUntil(emscripten_get_now() + kFirstSliceMs, &Loop::FirstMade);
        const bool pictures = res_.prerasterised();
        TellStartMade(static_cast<int>(res_.texturesAhead()) + (pictures && res_.labelsWarm() ? firstLabels_ : 0),
                      firstPictures_ + firstLabels_);
        FlushCanvas();
        if (!FirstMade()) return Post([this] { MakeFirst(); });
        MarkStartPart("made");
        Post([this] { StepUnseen(); });
    }

    // The game's first frame stepped, not drawn, in a task of its own: the
    // first run of its steps' code (the browser compiles it then) is not the
    // first frame shown. (Drawn too, the first frame's commit would wait for
    // the GPU to draw two frames where a compositor without one reads it back.)
    void StepUnseen() {
        Frame(false);
        // 0 frames per second: the browser's animation frames pace the loop;
        // the frame clock turns real time into 60 game frames a second.
        emscripten_set_main_loop_arg(RunFrame, this, 0, 0);
    }

    // After the frame is drawn: the picture rasterised here becomes a
    // texture in the next quiet frame. First what the scene ahead shows
    // first, then the caller's own preparation.
    void Prepare(double start) {
        if (emscripten_get_now() - start > kSpareMs) return;
        // A switch waiting for it: the menu at rest costs little, the rest of
        // the frame goes to what is ahead.
        const double until = start + (Held() ? kHeldBusyMs : kBusyMs);
        if (hooks_.ahead) {
            // Pieces while the slice lasts: the first run of one (a stage of
            // the scene built aside) can take a few milliseconds.
            Ahead ahead;
            while (!hooks_.ahead(ahead))
                if (emscripten_get_now() >= until) return;
            hooks_.ahead = nullptr;
            MarkStartPart("aheadFound");
            res_.Prerasterise(std::move(ahead.pictures));
            res_.WarmFonts(std::move(ahead.fonts));
            res_.WarmLabels(std::move(ahead.labels));
            return;  // finding it out was this frame's piece
        }
        if (!AheadMade()) {
            QuietFramesUntil(until, &Loop::AheadMade);
            picturesMark_.Once(res_.prerasterised());
            aheadMark_.Once(AheadMade());
            return;
        }
        aheadMark_.Once(true);  // found with nothing to make
        if (Preparing()) {
            // A switch waiting for it takes pieces while the slice lasts.
            do preparing_ = hooks_.prepare();
            while (preparing_ && Held() && emscripten_get_now() < until);
            if (!preparing_) MarkStartPart("prepared");
        }
        res_.QuietFrame(std::max(1.0, until - emscripten_get_now()));
        fontsMark_.Once(res_.fontsWarm());
    }

    float PixelScale() const {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(ren_, &ow, &oh);
        return std::max(0.25f, std::min(ow / float(kW), oh / float(kH)));
    }

    Engine& engine_;
    TouchTracker& touches_;
    SaveSync& sync_;
    BrowserHooks hooks_;
    SDL_Renderer* ren_;
    BrowserPictures pictures_;  // before res_, which draws from them
    sdl::Resources res_;
    sdl::SceneRenderer renderer_;
    sdl::PointerInput pointers_;
    sdl::FrameClock clock_;
    double last_ = -1;
    bool drawn_ = false;
    bool starting_ = false;  // the scene built in the last frame starts in this one
    bool preparing_ = true;
    int firstPictures_ = 0, firstLabels_ = 0;
    int drawnScene_ = -1, madeEntering_ = 0;
    bool tellShown_ = false;
    long long shown_ = 0;
    std::vector<SDL_Event> kept_;     // while a switch waits
    unsigned long long askedAt_ = 0;  // the frame that asked for it
    StartMark aheadMark_{"aheadMade"}, picturesMark_{"aheadPictures"}, fontsMark_{"aheadFonts"};
};

Loop* gLoop = nullptr;  // the page's one game, alive until the page goes

void RunFrame(void* loop) { static_cast<Loop*>(loop)->Frame(); }

void LinkThenLoop(Engine& engine, TouchTracker& touches, SaveSync& sync, std::shared_ptr<BrowserHooks> held,
                  SDL_Renderer* ren, int kind) {
    if (LinkProgram(ren, kind))
        return Post(
            [&engine, &touches, &sync, held, ren, kind] { LinkThenLoop(engine, touches, sync, held, ren, kind + 1); });
    MarkStartPart("programs");
    ShowCanvas();
    Post([&engine, &touches, &sync, held, ren] {
        gLoop = new Loop(engine, touches, sync, std::move(*held), ren);
        gLoop->Begin();
        MarkStartPart("loop");
    });
}

}  // namespace

PictureCounts Pictures() { return gLoop ? gLoop->Pictures() : PictureCounts{}; }
FrameCounts Frames() { return gLoop ? gLoop->Frames() : FrameCounts{}; }

bool StartBrowserLoop(Engine& engine, TouchTracker& touches, SaveSync& sync, BrowserHooks hooks) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as fingers
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine.log().Write(std::string("No canvas could be used: ") + SDL_GetError());
        return false;
    }
    // The page sizes the canvas to the viewport; SDL follows its size and
    // gives it a backing store of that size times the device pixel ratio.
    // The 2D renderer never tests depth: a depth buffer of the canvas's size
    // would only be allocated and cleared.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const int w = std::max(1, static_cast<int>(cssW)), h = std::max(1, static_cast<int>(cssH));
    AskCanvasToKeepPixels();
    // Made for GL at once: the renderer would otherwise make the window
    // again (the canvas sized and its handlers set a second time).
    SDL_Window* win = SDL_CreateWindow("regrow", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        engine.log().Write(std::string("No canvas could be used: ") + SDL_GetError());
        return false;
    }
    // The renderer (its GL context and shaders), its programs, then the
    // loop, each a task of its own.
    MarkStartPart("window");
    auto held = std::make_shared<BrowserHooks>(std::move(hooks));
    Post([&engine, &touches, &sync, held, win] {
        SDL_Renderer* ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
        if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
        if (!ren) {
            engine.log().Write(std::string("No renderer for the canvas: ") + SDL_GetError());
            SDL_DestroyWindow(win);
            TellStartFailed(kNoCanvas);
            return;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(ren, &info);
        engine.log().Write(std::string("Canvas renderer: ") + (info.name ? info.name : "?"));
        SDL_RenderSetLogicalSize(ren, Input::kScreenWidth, Input::kScreenHeight);
        MarkStartPart("renderer");
        Post([&engine, &touches, &sync, held, ren] { LinkThenLoop(engine, touches, sync, held, ren, 0); });
    });
    return true;
}

void Post(std::function<void()> piece) {
    gPosted.push_back(std::move(piece));
    PostToPage();
}

}  // namespace regrow::web

// Called by the page's glue (web/page.js).
extern "C" {
EMSCRIPTEN_KEEPALIVE void regrow_web_sync() {
    if (regrow::web::gLoop) regrow::web::gLoop->SyncNow();
}
EMSCRIPTEN_KEEPALIVE void regrow_web_posted() {
    if (regrow::web::gPosted.empty()) return;
    auto piece = std::move(regrow::web::gPosted.front());
    regrow::web::gPosted.pop_front();
    piece();
}
EMSCRIPTEN_KEEPALIVE int regrow_web_back() { return regrow::web::gLoop && regrow::web::gLoop->Back() ? 1 : 0; }
}
