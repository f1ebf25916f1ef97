#include "app/window_main.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/scene_needs.h"
#include "app/synth_clips.h"
#include "autoplay/auto_player.h"
#include "content/game_scene.h"
#include "content/menu_pages.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_files.h"
#include "platform/sdl/sdl_resources.h"
#include "platform/sdl/sdl_session.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/debug_log.h"
#include "platform/services/player_settings.h"
#include "platform/services/random.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"

namespace regrow {

namespace {
// The built-in player's fingers in the window: its taps join the touches of
// the mouse and the screen.
class WindowHands : public autoplay::Hands {
public:
    explicit WindowHands(TouchTracker& touches) : touches_(touches) {}
    void Tap(Vec2 screen) override {
        touches_.Down(kPointer, screen);
        touches_.Up(kPointer, screen);
        framesLeft_ = 2;  // the frame it begins and the one it ends
    }
    bool Press(SceneObject& obj) override {
        auto* b = obj.Get<Button>();
        return b && b->Press();
    }
    bool busy() const override { return framesLeft_ > 0; }
    void FramePassed() {
        if (framesLeft_ > 0) --framesLeft_;
    }

private:
    static constexpr int kPointer = -1000;
    TouchTracker& touches_;
    int framesLeft_ = 0;
};
}  // namespace

int RunWindowed(const Options& o, PrefsStore& store, const std::string& olderPlacementPath,
                const std::string& settingsPath) {
    sdl::Session sdlSession;  // outlives the audio and the window below
    DebugLog log;
    // The game's debug lines (a "1" and a "2" on every tap among them) are for
    // developers: REGROW_LOG=1 shows them.
    if (const char* v = std::getenv("REGROW_LOG"); v && *v && *v != '0') log.EchoTo(stderr);
    log.KeepLines(false);
    Random random(o.seedGiven ? o.seed : sdl::TimeSeed());
    Input input;
    AssetRegistry assets;
    sdl::SdlBrowser browser;
    PlayerSettings settings(settingsPath);
    // Without a dialog, exports go beside the save, and imports are looked for there.
    sdl::SdlFiles files(std::filesystem::path(settingsPath).parent_path().string());
    int status = 0;
    {
        auto audio = MakeGameAudio(&log, true);
        // Declared after the audio, so its sources are released first.
        Engine engine(Services{&store, &random, &log, &input, audio.get(), &browser, &assets, &settings, &files});
        content::RegisterScenes(engine);
        engine.LoadScene(0);

        TouchTracker touches;
        sdl::WindowConfig cfg;
        cfg.speed = o.speed > 0 ? o.speed : 1;
        if (o.frames) cfg.maxFrames = *o.frames;
        cfg.screenshotPath = o.screenshotPath;
        // The game scene shows most of the art and many labels at once:
        // prepared while the menu shows, they cost its first frame nothing.
        static_assert(kSceneNeedsFrames < sdl::Resources::kClaimFrames, "pictures made ahead are claimed in time");
        SceneNeeds game = NeedsOfGame(store, &settings);
        cfg.prerasterise = std::move(game.pictures);
        for (const LabelStyle& s : game.labelStyles) cfg.warmFonts.push_back({s.fontSize, s.bold, s.outlineWidth});
        cfg.rememberPlace = true;
        cfg.olderPlaceFile = olderPlacementPath;
        sdl::LoopHooks hooks;
        hooks.onBack = [&] {
            // Back leaves a page for what opened it, the game for the menu, and the menu for good.
            if (content::CloseOpenPage(engine.scene())) return;
            if (engine.currentSceneIndex() == 0) {
                sdl::RequestQuit();
            } else {
                engine.LoadScene(0);
            }
        };
        hooks.quietFrame = [&] { return engine.currentSceneIndex() == 0; };
        hooks.onBackground = [&] {
            engine.FlushNow();
            store.Checkpoint(true);
        };
        WindowHands hands(touches);
        std::unique_ptr<autoplay::AutoPlayer> player;
        if (o.autoplay) {
            player = std::make_unique<autoplay::AutoPlayer>(engine, hands, o.seed, o.newGame);
            hooks.beforeFrame = [&](long long frame) {
                if (frame > 0) hands.FramePassed();
                player->BeforeFrame();
            };
        }
        status = sdl::RunWindow(engine, touches, cfg, hooks);
        engine.Shutdown();
    }
    return status;
}

}  // namespace regrow
