#include "app/window_main.h"

#include <SDL.h>

#include <cstdio>

#include "content/game_scene.h"
#include "content/sound/synth.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/debug_log.h"
#include "platform/services/random.h"
#include "platform/store/prefs_store.h"

namespace regrow {

int RunWindowed(const Options& o, PrefsStore& store) {
    DebugLog log;
    log.EchoTo(stderr);
    log.KeepLines(false);
    Random random(o.seedGiven ? o.seed : static_cast<std::uint64_t>(SDL_GetPerformanceCounter()));
    Input input;
    AssetRegistry assets;
    sdl::SdlBrowser browser;
    int status = 0;
    {
        sdl::SdlAudio audio(
            [](std::string_view name) {
                auto synth = content::Synthesize(name);
                return sdl::Pcm{synth.sampleRate, std::move(synth.samples)};
            },
            &log, {content::kSynthClipNames.begin(), content::kSynthClipNames.end()});
        // Declared after the audio, so its sources are released first.
        Engine engine(Services{&store, &random, &log, &input, &audio, &browser, &assets});
        content::RegisterScenes(engine);
        engine.LoadScene(0);

        TouchTracker touches;
        sdl::WindowConfig cfg;
        cfg.speed = o.speed > 0 ? o.speed : 1;
        if (o.frames) cfg.maxFrames = *o.frames;
        cfg.screenshotPath = o.screenshotPath;
        sdl::LoopHooks hooks;
        hooks.onBack = [&] {
            // Back leaves the game for the menu, and the menu for good.
            if (engine.currentSceneIndex() == 0) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            } else {
                engine.LoadScene(0);
            }
        };
        hooks.onBackground = [&] {
            engine.FlushNow();
            store.Checkpoint(true);
        };
        status = sdl::RunWindow(engine, touches, cfg, hooks);
        engine.Shutdown();
    }
    SDL_Quit();
    return status;
}

}  // namespace regrow
