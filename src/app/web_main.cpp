#include "app/web_main.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/synth_clips.h"
#include "content/game_scene.h"
#include "platform/assets/asset.h"
#include "platform/input/input.h"
#include "platform/input/touch_tracker.h"
#include "platform/loop/engine.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/debug_log.h"
#include "platform/services/random.h"
#include "platform/store/prefs_store.h"
#include "platform/web/browser_loop.h"
#include "platform/web/save_sync.h"
#if defined(REGROW_WEB_TEST_HOOK)
#include <emscripten.h>

#include "platform/headless/headless_driver.h"
#endif

namespace regrow {

namespace {
// Everything the page's game holds; it lives as long as the page.
struct BrowserGame {
    DebugLog log;
    Random random;
    Input input;
    AssetRegistry assets;
    sdl::SdlBrowser browser;
    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<sdl::SdlAudio> audio;
    std::unique_ptr<Engine> engine;
    TouchTracker touches;
    std::unique_ptr<web::SaveSync> sync;
};
BrowserGame* gGame = nullptr;

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

int RunBrowser(const Options& o, const std::function<std::unique_ptr<PrefsStore>(DebugLog*)>& openStore) {
    auto* g = new BrowserGame;
    gGame = g;
    g->log.EchoTo(stderr);  // the browser's console
    g->log.KeepLines(false);
    g->random.Seed(o.seedGiven ? o.seed : ClockSeed());
    g->store = openStore(&g->log);
    if (!g->store) return 1;
    // No worker thread on the web: each clip is made the first time it plays.
    g->audio = std::make_unique<sdl::SdlAudio>(SynthesizedClip, &g->log);
    g->engine = std::make_unique<Engine>(
        Services{g->store.get(), &g->random, &g->log, &g->input, g->audio.get(), &g->browser, &g->assets});
    content::RegisterScenes(*g->engine);
    g->engine->LoadScene(0);
    g->sync = std::make_unique<web::SaveSync>([g] {
        g->engine->FlushNow();
        g->store->Checkpoint(true);
    });
    web::BrowserHooks hooks;
    hooks.onBack = [g] {
        // As in the window: back leaves the game for the menu; on the menu
        // the page's own back applies.
        if (g->engine->currentSceneIndex() == 0) return false;
        g->engine->LoadScene(0);
        return true;
    };
    return web::StartBrowserLoop(*g->engine, g->touches, *g->sync, std::move(hooks)) ? 0 : 3;
}

}  // namespace regrow

#if defined(REGROW_WEB_TEST_HOOK)
// Browser tests read the live game through the session script's own
// read-backs: "keys", or "dump PATH". Only the test build has it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* regrow_test_command(const char* line) {
    static std::string out;
    out.clear();
    if (!regrow::gGame) return out.c_str();
    std::string_view l(line ? line : "");
    if (l == "keys") {
        for (auto& [k, v] : regrow::gGame->store->Entries()) out += k + " " + v + "\n";
    } else if (l.substr(0, 5) == "dump ") {
        if (auto* obj = regrow::gGame->engine->scene().FindPathAny(l.substr(5)))
            out = regrow::DescribeObject(*obj) + "\n";
    } else if (l == "scene") {
        out = regrow::gGame->engine->currentSceneName() + "\n";
    }
    return out.c_str();
}
#endif
