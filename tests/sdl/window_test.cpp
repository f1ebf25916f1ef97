/*
 * Tests the SDL window layer with a software renderer and SDL's own event queue on the dummy video
 * driver. The first group pushes mouse and finger events through SDL and checks the touches and
 * button presses that come out. The loop group runs RunWindow with hooks: beforeFrame injects
 * events or changes state at chosen frame numbers, and frameShown or a logging component records
 * what followed. The rest calls the frame clock and the window placement functions directly with
 * tables of cases. Loop tests set maxFrames, so a missed quit still comes to an end.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "content/game_scene.h"
#include "platform/input/camera.h"
#include "platform/input/touch_tracker.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/pointer_input.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_resources.h"
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_placement.h"
#include "platform/services/player_settings.h"
#include "platform/ui/ui.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace regrow {
namespace {

// A square window on SDL's dummy video driver: the portrait screen sits
// letterboxed in it, as on a desktop monitor turned sideways.
class WindowPointers : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Fitting 1080x1920 into 1000x1000 scales by 1000 / 1920, about 0.52. The picture is then
        // about 562 pixels wide, with a bar of about 219 on either side.
        win = SDL_CreateWindow("test", 0, 0, 1000, 1000, 0);
        ASSERT_NE(win, nullptr) << SDL_GetError();
        ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(ren, nullptr) << SDL_GetError();
        SDL_RenderSetLogicalSize(ren, 1080, 1920);
        res = std::make_unique<sdl::Resources>(ren, 0.5f, &w.log);
        renderer = std::make_unique<sdl::SceneRenderer>(ren, *res, 1080, 1920);
        pointers = std::make_unique<sdl::PointerInput>(1080, 1920);
        SceneObject& canvas = w.scene().Create("Canvas");
        canvas.Add<Canvas>();
        ok = &MakeButton(canvas, {540, 300}, okPresses);
        shielded = &MakeButton(canvas, {540, 1500}, shieldedPresses);
        // Created after the shielded button and centred on the same point, so it lies on top. At
        // 600x400 it covers the 200x100 button entirely, and it takes the press although it has no
        // Button of its own.
        SceneObject& panel = w.scene().Create("Panel", &canvas);
        panel.localPosition = {540, 1500, 0};
        panel.size = {600, 400};
        panel.Add<Image>();
    }
    // Runs even when an assertion cut SetUp short, hence the null checks. The objects built on the
    // SDL renderer go first, in reverse order of creation, since they must not outlive it.
    void TearDown() override {
        pointers.reset();
        renderer.reset();
        res.reset();
        if (ren) SDL_DestroyRenderer(ren);
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Button& MakeButton(SceneObject& canvas, Vec2 at, int& presses) {
        SceneObject& o = w.scene().Create("Button", &canvas);
        o.localPosition = {at.x, at.y, 0};
        o.size = {200, 100};
        o.Add<Image>();
        auto& b = o.Add<Button>();
        b.Bind([&presses](Button&) { ++presses; });
        return b;
    }
    // Sends a pointer event at a logical point (from the bottom-left) through
    // SDL's queue, as the window would get it, and hands it to the input.
    void Send(Uint32 type, Vec2 logical, bool finger) {
        int wx = 0, wy = 0;
        // Tests give y from the bottom while SDL counts from the top, hence 1920 - y. The point
        // {200, 1700} is 220 from the top and lands near window pixel (323, 115).
        SDL_RenderLogicalToWindow(ren, logical.x, 1920 - logical.y, &wx, &wy);
        SDL_Event e{};
        e.type = type;
        if (finger) {
            e.tfinger.windowID = SDL_GetWindowID(win);
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 7;
            // Finger positions in SDL are fractions of the window's size, so the pixels are
            // divided by its 1000.
            e.tfinger.x = wx / 1000.0f;
            e.tfinger.y = wy / 1000.0f;
        } else if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(win);
            e.motion.x = wx;
            e.motion.y = wy;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(win);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = wx;
            e.button.y = wy;
        }
        // Going through the queue matters: SDL itself rescales pointer events for a renderer with
        // a logical size, matching them by window id. The loop below then drains everything
        // queued, including what may be left from opening the window.
        SDL_PushEvent(&e);
        SDL_Event got;
        while (SDL_PollEvent(&got)) pointers->Handle(got, touches, *renderer, w.scene());
    }
    void Down(Vec2 p, bool finger) { Send(finger ? SDL_FINGERDOWN : SDL_MOUSEBUTTONDOWN, p, finger); }
    void Move(Vec2 p, bool finger) { Send(finger ? SDL_FINGERMOTION : SDL_MOUSEMOTION, p, finger); }
    void Up(Vec2 p, bool finger) { Send(finger ? SDL_FINGERUP : SDL_MOUSEBUTTONUP, p, finger); }

    test::TestWorld w;
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    std::unique_ptr<sdl::Resources> res;
    std::unique_ptr<sdl::SceneRenderer> renderer;
    std::unique_ptr<sdl::PointerInput> pointers;
    TouchTracker touches;
    Button* ok = nullptr;
    Button* shielded = nullptr;
    int okPresses = 0, shieldedPresses = 0;
};

TEST_F(WindowPointers, TouchesReachTheGameInLogicalPixelsFromTheBottomLeft) {
    for (bool finger : {false, true}) {
        Down({200, 1700}, finger);
        auto frame = touches.NextFrame();
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_EQ(frame[0].phase, TouchPhase::Began);
        // One window pixel covers 1.92 logical ones, so rounding to whole pixels can move the
        // point by almost two; 3 leaves room for that.
        EXPECT_NEAR(frame[0].position.x, 200, 3) << (finger ? "finger" : "mouse");
        EXPECT_NEAR(frame[0].position.y, 1700, 3) << (finger ? "finger" : "mouse");
        Up({200, 1700}, finger);
        // Takes out the release, so that the finger round starts without the mouse's touch and
        // again finds exactly one entry.
        touches.NextFrame();
    }
    // A press on a letterbox bar is not on the screen at all.
    SDL_Event e{};
    // Given in window pixels, so Send is not used: x 50 lies left of the picture, which starts
    // near 219.
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(win);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 50;
    e.button.y = 500;
    SDL_PushEvent(&e);
    SDL_Event got;
    while (SDL_PollEvent(&got)) pointers->Handle(got, touches, *renderer, w.scene());
    EXPECT_TRUE(touches.NextFrame().empty());
}

TEST_F(WindowPointers, AButtonIsPressedOnReleaseOnlyWhenTheFingerStaysOnIt) {
    struct Case {
        const char* what;
        Vec2 down, via, up;
        int presses;
    };
    // The button is 200x100 around {540, 300}, so it reaches from 440 to 640 across and from 250
    // to 350 up. The edge point {630, 340} is 10 inside both limits; off is 350 above the top.
    const Vec2 on{540, 300}, edge{630, 340}, off{540, 700};
    const Case cases[] = {
        {"down and up on it", on, on, on, 1},    {"near its edge", edge, edge, edge, 1},
        {"dragged off", on, off, off, 0},        {"dragged off and back", on, off, on, 1},
        {"came from elsewhere", off, on, on, 0},
    };
    for (bool finger : {false, true})
        for (const Case& k : cases) {
            okPresses = 0;
            Down(k.down, finger);
            Move(k.via, finger);
            Up(k.up, finger);
            touches.NextFrame();
            touches.NextFrame();
            EXPECT_EQ(okPresses, k.presses) << k.what << (finger ? " (finger)" : " (mouse)");
        }
}

TEST_F(WindowPointers, HeldButtonShowsPressedOnlyWhileTheFingerIsOnIt) {
    Down({540, 300}, false);
    // The pressed look follows the pointer within Handle itself; no game frame runs in this test.
    EXPECT_EQ(pointers->shownPressed(), ok);
    Move({540, 700}, false);
    EXPECT_EQ(pointers->shownPressed(), nullptr);
    Move({560, 310}, false);
    EXPECT_EQ(pointers->shownPressed(), ok);
    Up({560, 310}, false);
    EXPECT_EQ(pointers->shownPressed(), nullptr);
}

TEST_F(WindowPointers, APictureOverAButtonShieldsIt) {
    Down({540, 1500}, false);
    Up({540, 1500}, false);
    EXPECT_EQ(shieldedPresses, 0);
    // A disabled button takes the touch but does nothing with it.
    ok->SetEnabled(false);
    Down({540, 300}, false);
    Up({540, 300}, false);
    EXPECT_EQ(okPresses, 0);
}

// --- the loop ---

class FrameLog : public Component {
public:
    // OnFrame appends through this without a check, so it has to be set before the first frame,
    // and the vector must last as long as frames are run.
    std::vector<float>* times = nullptr;

protected:
    void OnFrame() override { times->push_back(FrameTime()); }
};

void Push(Uint32 type, SDL_Keycode key = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

TEST(WindowLoop, RunsTheGameAndAnswersBackBackgroundAndQuit) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    test::TestWorld w;
    std::vector<float> times;
    w.scene().Create("Log").Add<FrameLog>().times = &times;
    TouchTracker touches;
    sdl::WindowConfig cfg;
    cfg.maxFrames = 600;
    int backs = 0, backgrounds = 0;
    sdl::LoopHooks hooks;
    hooks.onBack = [&] { ++backs; };
    hooks.onBackground = [&] { ++backgrounds; };
    hooks.beforeFrame = [&](long long frame) {
        if (frame == 2) Push(SDL_KEYDOWN, SDLK_ESCAPE);
        if (frame == 4) Push(SDL_APP_WILLENTERBACKGROUND);  // raised by the event filter
        if (frame == 6) Push(SDL_QUIT);
    };
    EXPECT_EQ(sdl::RunWindow(w.engine, touches, cfg, hooks), 0);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(backgrounds, 1);
    // The quit is pushed ahead of frame 6 and that frame still runs, so frames 0 to 6 give at
    // least 7 entries. Staying far below the 600 allowed shows that the quit, not the limit, ended
    // the loop.
    ASSERT_GE(times.size(), 7u);
    EXPECT_LT(times.size(), 20u) << "quit ends the loop";
    EXPECT_EQ(times[0], 0.0f) << "the first frame has no time";
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_FLOAT_EQ(times[i], 1.0f / 60) << "frame " << i;
}

TEST(WindowLoop, AQuitAskedForByTheGameClosesTheWindowAfterThatFrame) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    test::TestWorld w;
    std::vector<float> times;
    w.scene().Create("Log").Add<FrameLog>().times = &times;
    TouchTracker touches;
    sdl::WindowConfig cfg;
    cfg.maxFrames = 600;
    sdl::LoopHooks hooks;
    hooks.beforeFrame = [&](long long frame) {
        if (frame == 3) sdl::RequestQuit();
    };
    EXPECT_EQ(sdl::RunWindow(w.engine, touches, cfg, hooks), 0);
    EXPECT_GE(times.size(), 4u);
    EXPECT_LT(times.size(), 20u);
}

TEST(WindowLoop, StopsAfterItsFramesAndKeepsTheWindowsLastPicture) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    test::TestWorld w;
    std::vector<float> times;
    w.scene().Create("Log").Add<FrameLog>().times = &times;
    SceneObject& cam = w.scene().Create("Camera");
    cam.localPosition = {540, 960, -10};
    cam.Add<Camera>().background = {1, 0, 0, 1};
    TouchTracker touches;
    sdl::WindowConfig cfg;
    cfg.maxFrames = 5;
    cfg.screenshotPath =
        (std::filesystem::temp_directory_path() / ("regrow_window_" + std::to_string(::getpid()) + ".png")).string();
    EXPECT_EQ(sdl::RunWindow(w.engine, touches, cfg, sdl::LoopHooks{}), 0);
    EXPECT_EQ(times.size(), 5u);
    SDL_Surface* shot = IMG_Load(cfg.screenshotPath.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    Uint8 r, g, b, a;
    // The pitch is in bytes and the pointer steps in Uint32, hence the division by 4. This is the
    // middle pixel, which the camera's plain red background must have filled.
    SDL_GetRGBA(static_cast<Uint32*>(rgba->pixels)[rgba->w / 2 + rgba->h / 2 * rgba->pitch / 4], rgba->format, &r, &g,
                &b, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    // The cross-multiplied form of w / h = 1080 / 1920. The tolerance lets the width be off by h /
    // 480 pixels, about 1.4 at a height of 650.
    EXPECT_NEAR(rgba->w * 1920.0, rgba->h * 1080.0, rgba->h * 4.0) << "a portrait window";
    EXPECT_LT(rgba->h, 1920) << "the window's own picture, not a fresh render";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    std::filesystem::remove(cfg.screenshotPath);
}

// A frame that would look as the last is neither drawn nor presented; one
// whose picture changed, or whose window lost or resized its pixels, is.
TEST(WindowLoop, ShowsOnlyFramesThatLookNew) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    test::TestWorld w;
    SceneObject& cam = w.scene().Create("Camera");
    cam.localPosition = {540, 960, -10};
    cam.Add<Camera>();
    SceneObject& canvas = w.scene().Create("Canvas");
    canvas.Add<Canvas>();
    Text& label = w.scene().Create("Label", &canvas).Add<Text>();
    label.text = "1.98";
    TouchTracker touches;
    sdl::WindowConfig cfg;
    cfg.maxFrames = 40;
    std::vector<long long> shown;
    long long frame = 0;
    sdl::LoopHooks hooks;
    hooks.beforeFrame = [&](long long f) {
        frame = f;
        if (f == 10) label.text = "2.00";
        if (f == 20 || f == 30) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = f == 20 ? SDL_WINDOWEVENT_EXPOSED : SDL_WINDOWEVENT_SIZE_CHANGED;
            SDL_PushEvent(&e);
        }
    };
    hooks.frameShown = [&] { shown.push_back(frame); };
    ASSERT_EQ(sdl::RunWindow(w.engine, touches, cfg, hooks), 0);
    // The events are read at the start of the frame after the one they were
    // pushed in.
    EXPECT_EQ(shown, (std::vector<long long>{0, 10, 21, 31})) << "first, a new label, exposed, resized";
}

// The game's own scenes in a window on the dummy driver, the menu loaded.
struct GameWindow {
    explicit GameWindow(int frames) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        // The scenes must be registered first, since LoadScene(0) picks one by its index in the
        // engine.
        content::RegisterScenes(w.engine);
        w.engine.LoadScene(0);
        cfg.maxFrames = frames;
    }
    int Run() { return sdl::RunWindow(w.engine, touches, cfg, hooks); }
    test::TestWorld w;
    TouchTracker touches;
    sdl::WindowConfig cfg;
    sdl::LoopHooks hooks;
};

TEST(WindowLoop, TheMenuAtRestIsShownOnce) {
    GameWindow g(60);
    int shown = 0;
    g.hooks.frameShown = [&] { ++shown; };
    ASSERT_EQ(g.Run(), 0);
    EXPECT_EQ(shown, 1);
}

// A scene is first shown once its components started: as built, the game's
// labels hold their first texts (no rate per second yet) for a frame. It is
// built, started and first shown in three frames, as the aside that finds
// what its first shown frame needs runs it.
TEST(WindowLoop, ANewSceneIsFirstShownStarted) {
    GameWindow g(12);
    std::vector<std::string> shownRates;
    long long stepped = -1, firstShown = -1;
    g.hooks.beforeFrame = [&](long long frame) {
        stepped = frame;
        if (frame == 4) g.w.engine.LoadScene(1);
    };
    g.hooks.frameShown = [&] {
        if (g.w.engine.currentSceneIndex() != 1) return;
        if (firstShown < 0) firstShown = stepped;
        const SceneObject* rate = g.w.scene().FindPath("Canvas/PerSecondText");
        shownRates.push_back(rate && rate->Get<Text>() ? rate->Get<Text>()->text : "?");
    };
    ASSERT_EQ(g.Run(), 0);
    ASSERT_FALSE(shownRates.empty());
    EXPECT_EQ(shownRates.front(), "1.00");
    // A frame late on a loaded machine steps twice, so the show may come later.
    EXPECT_GE(firstShown, 4 + 2) << "built, started, then shown";
}

// The one window open, found as a player's window manager would.
SDL_Window* OpenWindow() {
    // SDL numbers windows from 1 upwards, and earlier tests in the same process may have used up
    // the low numbers, so the ids are tried in turn. The result is null when none of them is open.
    for (Uint32 id = 1; id < 4096; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

void PushKey(SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

TEST(WindowLoop, F11AndAltEnterToggleFullScreenRememberedInTheSettingsAndTheGameCanSetIt) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    test::TestWorld w;
    w.scene().Create("Nothing");
    PlayerSettings& settings = w.engine.settings();
    TouchTracker touches;
    sdl::WindowConfig cfg;
    cfg.maxFrames = 50;
    struct Seen {
        bool full;
        std::string key;
    };
    std::vector<Seen> seen;
    sdl::LoopHooks hooks;
    // One step every 8 frames: the loop reads its events before the next
    // frame it runs, at most 4 frames later.
    hooks.beforeFrame = [&](long long frame) {
        SDL_Window* win = OpenWindow();
        // Inside a lambda a failed ASSERT leaves only this call of the hook, not the test; the
        // check on the size of seen then catches the missing entry.
        ASSERT_NE(win, nullptr);
        if (frame == 0) {
            int mw = 0, mh = 0;
            SDL_GetWindowMinimumSize(win, &mw, &mh);
            EXPECT_EQ(mw, 270);
            EXPECT_EQ(mh, 480);
        }
        // SDL_WINDOW_FULLSCREEN_DESKTOP is made of more than one bit, one of them shared with
        // SDL_WINDOW_FULLSCREEN. All are compared, because a plain non-zero test would also accept
        // a real mode change.
        const bool full = (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Recorded before this frame's own action, so entry f is the state the earlier frames left
        // behind.
        seen.push_back({full, settings.Get("fullscreen")});
        if (frame == 2) PushKey(SDLK_F11, KMOD_NONE);
        if (frame == 10) PushKey(SDLK_RETURN, KMOD_LALT);
        if (frame == 18) PushKey(SDLK_RETURN, KMOD_NONE);       // Enter alone is no toggle
        if (frame == 26) settings.SetBool("fullscreen", true);  // as the game's settings page does
        if (frame == 34) settings.Set("volume", "3");           // another key changes nothing
        if (frame == 42) PushKey(SDLK_F11, KMOD_NONE);
    };
    ASSERT_EQ(sdl::RunWindow(w.engine, touches, cfg, hooks), 0);
    ASSERT_EQ(seen.size(), 50u);
    // Each action is looked at 6 frames later: frame 2 at 8, frame 10 at 16, and so on up to 42 at
    // 48. The size assertion above makes the index equal to the frame number.
    auto at = [&](std::size_t f) { return seen.at(f); };
    EXPECT_FALSE(at(2).full);
    EXPECT_TRUE(at(8).full) << "F11";
    EXPECT_EQ(at(8).key, "1");
    EXPECT_FALSE(at(16).full) << "Alt+Enter";
    EXPECT_EQ(at(16).key, "0");
    EXPECT_FALSE(at(24).full);
    EXPECT_TRUE(at(32).full) << "the key set by the game";
    EXPECT_TRUE(at(40).full);
    EXPECT_FALSE(at(48).full);
    EXPECT_EQ(at(48).key, "0");

    // The next window opens as the settings left it.
    settings.SetBool("fullscreen", true);
    seen.clear();
    cfg.maxFrames = 3;
    // Replaces the earlier hook, which would push F11 again at frame 2. Only frame 0 is looked at:
    // the window must be full screen from the start, not switched later.
    hooks.beforeFrame = [&](long long frame) {
        SDL_Window* win = OpenWindow();
        ASSERT_NE(win, nullptr);
        if (frame == 0) seen.push_back({(SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, {}});
    };
    ASSERT_EQ(sdl::RunWindow(w.engine, touches, cfg, hooks), 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.front().full);
}

// --- the frame clock ---

TEST(FrameClock, SixtyGameFramesASecondWhateverTheDisplay) {
    struct Case {
        const char* what;
        std::vector<double> frameTimes;  // real seconds between shown frames, repeated for a second
        // Upper limit on the game frames run for one shown frame. At 10 Hz that is 0.1 * 60 = 6;
        // at 50 Hz a frame is worth 1.2, so now and then 2 are due.
        int maxPerFrame;
    };
    const double p = 1.0 / 60;
    const Case cases[] = {
        {"60 Hz", {p}, 1},
        {"60 Hz with jitter", {p * 0.8, p * 1.2, p * 0.9, p * 1.1}, 1},
        {"30 Hz", {2 * p}, 2},
        {"120 Hz", {p / 2}, 1},
        {"75 Hz", {1.0 / 75}, 1},
        {"50 Hz", {1.0 / 50}, 2},
        {"a slow phone's 10 Hz", {0.1}, 6},
        {"4 Hz", {0.25}, 15},
    };
    for (const Case& k : cases) {
        sdl::FrameClock clock;
        int total = clock.Advance(0);
        EXPECT_EQ(total, 1) << k.what;
        EXPECT_EQ(clock.NextStepSeconds(), 0.0f) << "the very first frame has no time";
        double elapsed = 0;
        int most = 0;
        // Runs ten simulated seconds. The small margin keeps a sum such as 600 times 1/60, which
        // may fall just short of 10, from adding another round.
        for (std::size_t i = 0; elapsed < 10 - 1e-9; ++i) {
            double dt = k.frameTimes[i % k.frameTimes.size()];
            elapsed += dt;
            int n = clock.Advance(dt);
            most = std::max(most, n);
            total += n;
        }
        // Ten seconds at 60 make 600, plus the one frame that the opening Advance(0) yields.
        EXPECT_NEAR(total, 601, 1) << k.what;
        // In the jitter case, simply counting whole steps would fail here: 0.8 and then 1.2 would
        // give 0 and then about 2, while at most 1 is allowed each time.
        EXPECT_LE(most, k.maxPerFrame) << k.what;
        EXPECT_FLOAT_EQ(clock.NextStepSeconds(), static_cast<float>(p)) << k.what;
    }
}

TEST(FrameClock, SpeedMultipliesAndALongStallIsNotMadeUp) {
    const double p = 1.0 / 60;
    sdl::FrameClock fast(3);
    int total = fast.Advance(0);
    for (int i = 0; i < 60; ++i) total += fast.Advance(p);
    EXPECT_EQ(total, 183);

    sdl::FrameClock clock;
    clock.Advance(0);
    EXPECT_EQ(clock.Advance(3 * p), 3) << "a short hiccup is caught up";
    // Two seconds are worth 120 game frames, of which 20 are run, a third of a second. The other
    // 100 are dropped, not owed, or the next call would return more than 1.
    EXPECT_EQ(clock.Advance(2.0), 20) << "two seconds away are cut to the engine's longest frame";
    EXPECT_EQ(clock.Advance(p), 1) << "and the pace goes on as before";
}

TEST(WindowPlacement, TheFirstWindowIsPortraitAtMostOfTheUsableHeight) {
    struct Case {
        const char* what;
        sdl::WindowRect usable, expected;
    };
    // The height is 85% of the usable height and the width follows the 1080:1920 shape, both cut
    // to whole pixels: 1040 * 0.85 = 884 and 884 * 9 / 16 = 497.25, so 497. On the 400 wide
    // display that would be too wide, so the width leads: 400 * 0.85 = 340 and 340 * 16 / 9 = 604.
    // Only w and h of the expected rectangle are compared.
    const Case cases[] = {
        {"1080p monitor", {0, 0, 1920, 1040}, {0, 0, 497, 884}},
        {"1440x2560 portrait phone", {0, 0, 1440, 2520}, {0, 0, 1204, 2142}},
        {"720x1280 portrait", {0, 0, 720, 1240}, {0, 0, 592, 1054}},
        {"a second display to the right", {1920, 0, 2560, 1400}, {0, 0, 669, 1190}},
        {"a display narrower than the portrait shape", {0, 0, 400, 1200}, {0, 0, 340, 604}},
    };
    for (const Case& k : cases) {
        // The centring check below works on doubled values to stay in integers, and allows 1 for
        // an odd remainder: 1920 - 497 = 1423 cannot be halved, so x may be 711 or 712.
        sdl::WindowRect r = sdl::FirstWindow(k.usable, 1080, 1920);
        EXPECT_EQ(r.w, k.expected.w) << k.what;
        EXPECT_EQ(r.h, k.expected.h) << k.what;
        // Centred on its display, and inside it.
        EXPECT_LE(std::abs((r.x - k.usable.x) * 2 + r.w - k.usable.w), 1) << k.what;
        EXPECT_GE(r.y, k.usable.y) << k.what;
        EXPECT_LE(r.y + r.h, k.usable.y + k.usable.h) << k.what;
    }
}

// Settings read from "key=value" text, in memory.
PlayerSettings SettingsOf(std::string_view text) {
    PlayerSettings s;
    s.SetAll(PlayerSettings::Parse(text));
    return s;
}

TEST(WindowPlacement, ARememberedPlaceComesBackOnlyWhereItCanStillBeReached) {
    const std::vector<sdl::WindowRect> displays = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1000}};
    struct Case {
        const char* what;
        const char* text;
        std::optional<sdl::WindowRect> expected;
    };
    // All four keys have to be there and be numbers, or there is no place at all. The second
    // display spans x from 1920 to 3200, so 2000 is on it and 4000 is on neither.
    const Case cases[] = {
        {"as left", "window.x=100\nwindow.y=50\nwindow.w=600\nwindow.h=900\n", sdl::WindowRect{100, 50, 600, 900}},
        {"on the second display", "window.x=2000\nwindow.y=20\nwindow.w=500\nwindow.h=800\n",
         sdl::WindowRect{2000, 20, 500, 800}},
        {"taller than that display: shrunk to it", "window.x=2000\nwindow.y=0\nwindow.w=500\nwindow.h=1400\n",
         sdl::WindowRect{2000, 0, 500, 1000}},
        {"on a display unplugged since", "window.x=4000\nwindow.y=100\nwindow.w=600\nwindow.h=900\n", std::nullopt},
        {"title bar above every display", "window.x=100\nwindow.y=-300\nwindow.w=600\nwindow.h=900\n", std::nullopt},
        {"too small to use", "window.x=100\nwindow.y=50\nwindow.w=10\nwindow.h=900\n", std::nullopt},
        {"a line missing", "window.x=100\nwindow.y=50\nwindow.w=600\n", std::nullopt},
        {"not numbers", "window.x=a\nwindow.y=50\nwindow.w=600\nwindow.h=900\n", std::nullopt},
        {"the old file's lines are not the settings' keys", "x=100\ny=50\nw=600\nh=900\n", std::nullopt},
        {"none", "", std::nullopt},
    };
    for (const Case& k : cases) EXPECT_EQ(sdl::RememberedWindow(SettingsOf(k.text), displays), k.expected) << k.what;
    PlayerSettings s;
    const sdl::WindowRect r{3, 4, 500, 600};
    sdl::RememberWindow(s, r);
    EXPECT_EQ(sdl::RememberedWindow(s, displays), r);
}

// A window run on a settings file, with the file older builds kept the
// window's place in.
void RunPlacedWindow(const std::string& settingsPath, const std::string& oldPath) {
    test::TestWorld w;
    PlayerSettings settings(settingsPath);
    // The world's own engine is passed over because these settings have to be bound to a file;
    // this engine borrows the world's other services. The settings are declared before it, so they
    // outlive it.
    Engine engine(Services{&w.store, &w.random, &w.log, &w.input, &w.audio, &w.browser, &w.assets, &settings});
    engine.scene().Create("Nothing");
    TouchTracker touches;
    sdl::WindowConfig cfg;
    // Two frames are enough: callers look at the files only after the window has closed and
    // everything here has been destroyed.
    cfg.maxFrames = 2;
    cfg.rememberPlace = true;
    cfg.olderPlaceFile = oldPath;
    ASSERT_EQ(sdl::RunWindow(engine, touches, cfg, {}), 0);
}

TEST(WindowLoop, RemembersTheWindowsPlaceInTheSettingsAndTakesOverAnOlderBuildsFile) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    test::TempFolder dir;
    const std::string settings = dir / "regrow-settings.ini", old = dir / "regrow-window.ini";
    std::ofstream(settings) << "guide=0\n";
    std::ofstream(old) << "x=40\ny=30\nw=400\nh=700\n";
    // The dummy display (1024x768) keeps a window where it was put.
    RunPlacedWindow(settings, old);
    // The old keys come over with a "window." prefix, after the line already there, which is kept.
    // The place fits the 1024x768 display, 40 + 400 across and 30 + 700 down, so its numbers do
    // not change.
    EXPECT_EQ(test::ReadFile(settings), "guide=0\nwindow.x=40\nwindow.y=30\nwindow.w=400\nwindow.h=700\n");
    EXPECT_FALSE(std::filesystem::exists(old)) << "read once, then the settings hold the place";

    // From then on the settings are what is read and written.
    std::ofstream(settings) << "window.x=60\nwindow.y=20\nwindow.w=300\nwindow.h=500\n";
    RunPlacedWindow(settings, old);
    EXPECT_EQ(test::ReadFile(settings), "window.x=60\nwindow.y=20\nwindow.w=300\nwindow.h=500\n");
    EXPECT_FALSE(std::filesystem::exists(old));
}

TEST(WindowPlacement, AnOlderBuildsFileIsTakenOnlyBySettingsWithNoPlace) {
    test::TempFolder dir;
    const std::string old = dir / "regrow-window.ini";
    const std::string oldText = "x=40\ny=30\nw=400\nh=700\n";
    struct Case {
        const char* what;
        const char* oldFile;   // nothing: no such file
        const char* settings;  // the settings file before
        bool bound;            // the settings are bound to their file
        const char* expected;  // the settings after
        bool oldStays;
    };
    // A single window key is enough to count as a place, so the old file is ignored. An old file
    // without y and h gives nothing and stays. Settings held only in memory do take the place
    // over, but the old file is kept, since it is still the only copy on disk.
    const Case cases[] = {
        {"a place of their own already", "x=40\ny=30\nw=400\nh=700\n", "window.w=500\n", true, "window.w=500\n", true},
        {"an old file of no use: left as it is", "x=40\nw=400\n", "", true, "", true},
        {"settings that cannot be kept on disk", "x=40\ny=30\nw=400\nh=700\n", "", false,
         "window.x=40\nwindow.y=30\nwindow.w=400\nwindow.h=700\n", true},
        {"no old file", nullptr, "guide=1\n", true, "guide=1\n", false},
    };
    for (const Case& k : cases) {
        std::filesystem::remove(old);
        if (k.oldFile) std::ofstream(old) << k.oldFile;
        const std::string file = dir / "regrow-settings.ini";
        std::ofstream(file) << k.settings;
        PlayerSettings bound(file);
        // The copy holds the same entries but has no file, so what it takes over never reaches the
        // disk; the ReadFile check below relies on that.
        PlayerSettings settings = k.bound ? std::move(bound) : bound.InMemoryCopy();
        sdl::TakeOverPlacementFile(settings, old);
        EXPECT_EQ(settings.Text(), k.expected) << k.what;
        EXPECT_EQ(test::ReadFile(file), k.settings) << k.what;
        EXPECT_EQ(std::filesystem::exists(old), k.oldStays) << k.what;
    }
}

}  // namespace
}  // namespace regrow
