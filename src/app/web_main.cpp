#include "app/web_main.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/scene_needs.h"
#include "app/synth_clips.h"
#include "content/game_scene.h"
#include "content/menu_pages.h"
#include "content/sprites.h"
#include "platform/assets/asset.h"
#include "platform/input/input.h"
#include "platform/input/touch_tracker.h"
#include "platform/loop/engine.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services/debug_log.h"
#include "platform/services/player_settings.h"
#include "platform/services/random.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/web/browser_loop.h"
#include "platform/web/save_sync.h"
#include "platform/web/store_warm_up.h"
#include "platform/web/web_files.h"
#if defined(REGROW_WEB_TEST_HOOK)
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
    web::WebFiles files;
    OpenBrowserStore openStore;  // in the start's second piece
    std::string settingsPath;
    std::unique_ptr<PlayerSettings> settings;
    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<sdl::SdlAudio> audio;
    std::unique_ptr<Engine> engine;
    TouchTracker touches;
    std::unique_ptr<web::SaveSync> sync;
    SceneNeeds game;                            // what the game scene's building and first frame need
    std::unique_ptr<SceneNeedsFinder> finding;  // finding it out, a piece a quiet frame
    web::StoreWarmUp warmUp;                    // before the store opens
    web::BrowserHooks hooks;                    // until the loop takes them
    std::size_t spritesRead = 0;
    std::vector<std::string> effects = EffectClipNames();
    std::size_t effectsMade = 0;
    std::vector<std::string> themes = ThemeClipNames();
    std::size_t themesArranged = 0;
    const char* failed = "";  // what the page says when a piece fails
};
BrowserGame* gGame = nullptr;

// The page keeps its history in step with the scene (web/page.js).
// clang-format off
EM_JS(void, TellPageSceneShown, (int index), {
    if (Module.regrowSceneShown) Module.regrowSceneShown(index);
});
// For the start's figures (scripts/web/bench.js): when each part was done.
EM_JS(void, MarkStart, (const char* part), {
    if (Module.startMs) Module.startMs[UTF8ToString(part)] = performance.now();
});
// clang-format on

bool DebugAsked() {
#if !defined(NDEBUG)
    return true;
#else
    return EM_ASM_INT({ return Module.regrowDebug ? 1 : 0; }) != 0;
#endif
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

namespace {
// The hooks by which the loop asks the game what to do in its frames.
web::BrowserHooks GameHooks(BrowserGame* g) {
    web::BrowserHooks hooks;
    hooks.onBack = [g] {
        // As in the window: back leaves the game for the menu; on the menu
        // the page's own back applies.
        if (content::CloseOpenPage(g->engine->scene())) return true;
        if (g->engine->currentSceneIndex() == 0) return false;
        g->engine->LoadScene(0);
        return true;
    };
    hooks.sceneShown = [](int index) { TellPageSceneShown(index); };
    hooks.quietFrame = [g] { return g->engine->currentSceneIndex() == 0; };
    // The game scene shows most of the art and many labels at once:
    // prepared while the menu shows, they cost its first frame nothing.
    hooks.ahead = [g](web::Ahead& ahead) {
        if (!g->finding)
            g->finding = std::make_unique<SceneNeedsFinder>(SceneNeedsFinder::OfGame(*g->store, g->settings.get()));
        if (g->finding->Step()) return false;
        g->game = g->finding->Take();
        g->finding.reset();
        // First the menu's own pressed buttons: the press that leads to the
        // game draws one.
        for (const Button* b : g->engine->scene().FindAll<Button>()) {
            const Sprite* p = b->pressedSprite;
            auto same = [p](const Sprite& s) { return s.file == p->file && s.nativeSize == p->nativeSize; };
            if (p && !p->file.empty() && std::none_of(ahead.pictures.begin(), ahead.pictures.end(), same))
                ahead.pictures.push_back(*p);
        }
        ahead.pictures.insert(ahead.pictures.end(), g->game.pictures.begin(), g->game.pictures.end());
        for (const LabelStyle& s : g->game.labelStyles) ahead.fonts.push_back({s.fontSize, s.bold, s.outlineWidth});
        ahead.labels = std::move(g->game.labels);
        return true;
    };
    // NEW GAME or CONTINUE pressed before that is made waits for it.
    hooks.aheadScene = g->engine->SceneIndex("Game");
    // Once that is made: its building reads every picture's size (found
    // out above, so cheap): put in the run's assets ahead, a few a frame.
    // Then the sound effects, one a frame, and the themes' arrangements,
    // one a frame: the game scene's first frames start one.
    hooks.prepare = [g] {
        const auto& names = g->game.spriteNames;
        if (g->spritesRead < names.size()) {
            for (int i = 0; i < 8 && g->spritesRead < names.size(); ++i)
                content::LoadSprite(g->assets, names[g->spritesRead++]);
            return true;
        }
        if (g->effectsMade < g->effects.size()) {
            g->audio->MakeAhead(g->effects[g->effectsMade++]);
            return true;
        }
        if (g->themesArranged < g->themes.size()) content::ArrangeTheme(g->themes[g->themesArranged++]);
        return g->themesArranged < g->themes.size();
    };
    // The menu's first frame: its pictures and labels.
    SceneNeeds menu = NeedsOfShown(g->engine->scene());
    hooks.first.pictures = std::move(menu.pictures);
    hooks.first.labels = std::move(menu.labels);
    return hooks;
}

// The page says it on its loading screen, with its retry (web/page.js).
// clang-format off
EM_JS(void, TellPageStartFailed, (const char* what), {
    if (Module.onStartFailed) Module.onStartFailed(UTF8ToString(what));
});
// clang-format on

// What the player reads when the save cannot be played: what, why in a few
// words, and what to do beyond the retry.
const char* SaveNotOpened(SqliteStore::Refusal why) {
    switch (why) {
        case SqliteStore::Refusal::NotThisGame:
            return "regrow could not open the saved game: what this site stores is not a regrow save. Try again, "
                   "or clear this site's data to start a new game.";
        case SqliteStore::Refusal::OpenElsewhere:
            return "regrow could not open the saved game: another copy of regrow has it open. Close it and try "
                   "again.";
        case SqliteStore::Refusal::None: break;
    }
    return "regrow could not open the saved game. Try again.";
}

// The start, a posted task a piece, so that none blocks the page for long:
// the store (its code warmed first), the engine, the menu built, the canvas;
// the loop then makes the first frame's pictures and labels, a slice a task,
// before it draws it.
enum class Done { Failed, Piece, Part };  // Part: the same again in the next task
using Piece = Done (*)(BrowserGame*);
void RunPieces(BrowserGame* g, const std::vector<Piece>* pieces, std::size_t next) {
    if (next >= pieces->size()) return;
    const Done done = (*pieces)[next](g);
    if (done == Done::Failed) return TellPageStartFailed(g->failed);
    if (done == Done::Piece) ++next;
    web::Post([g, pieces, next] { RunPieces(g, pieces, next); });
}
}  // namespace

int RunBrowser(const Options& o, const OpenBrowserStore& openStore, const std::string& settingsPath) {
    MarkStart("main");
    auto* g = new BrowserGame;
    gGame = g;
    // Every line is written; the browser's console shows them only when
    // asked (a debug build, or ?debug in the address): a tap alone logs two.
    if (DebugAsked()) g->log.EchoTo(stderr);
    g->log.KeepLines(false);
    g->random.Seed(o.seedGiven ? o.seed : ClockSeed());
    g->openStore = openStore;
    g->settingsPath = settingsPath;
    static const std::vector<Piece> pieces = {
        [](BrowserGame* g) { return g->warmUp.Step() ? Done::Part : Done::Piece; },
        [](BrowserGame* g) {
            SqliteStore::Refusal why = SqliteStore::Refusal::None;
            g->store = g->openStore(&g->log, &why);
            MarkStart("store");
            if (!g->store) g->failed = SaveNotOpened(why);
            return g->store ? Done::Piece : Done::Failed;
        },
        [](BrowserGame* g) {
            g->settings = std::make_unique<PlayerSettings>(g->settingsPath);
            g->audio = MakeGameAudio(&g->log, false);
            g->engine =
                std::make_unique<Engine>(Services{g->store.get(), &g->random, &g->log, &g->input, g->audio.get(),
                                                  &g->browser, &g->assets, g->settings.get(), &g->files});
            content::RegisterScenes(*g->engine);
            MarkStart("engine");
            return Done::Piece;
        },
        [](BrowserGame* g) {
            g->engine->LoadScene(0);
            MarkStart("menu");
            return Done::Piece;
        },
        [](BrowserGame* g) {
            g->hooks = GameHooks(g);
            MarkStart("hooks");
            return Done::Piece;
        },
        [](BrowserGame* g) {
            g->sync = std::make_unique<web::SaveSync>([g] {
                g->engine->FlushNow();
                g->store->Checkpoint(true);
            });
            const bool ok = web::StartBrowserLoop(*g->engine, g->touches, *g->sync, std::move(g->hooks));
            MarkStart("canvas");
            g->failed = web::kNoCanvas;
            return ok ? Done::Piece : Done::Failed;
        },
    };
    web::Post([g] { RunPieces(g, &pieces, 0); });
    return 0;
}

}  // namespace regrow

#if defined(REGROW_WEB_TEST_HOOK)
// Browser tests read the live game through the session script's own
// read-backs ("keys", or "dump PATH"), and the page's own: "scene",
// "audio" (theme streams), "pictures" (made ahead), "frames" (stepped and
// shown), "log" (the debug log's line count). Only the test build has it.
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
    } else if (l == "audio") {
        auto& a = *regrow::gGame->audio;
        out = "streams=" + std::to_string(a.streamsPlay()) + " streamed=" + std::to_string(a.streamedSamples()) + "\n";
    } else if (l == "log") {
        out = "lines=" + std::to_string(regrow::gGame->log.count()) + "\n";
    } else if (l == "pictures") {
        const auto p = regrow::web::Pictures();
        out = "ahead=" + std::to_string(p.aheadReady) + " held=" + std::to_string(p.held) +
              " atdraw=" + std::to_string(p.madeAtDraw) + " entering=" + std::to_string(p.madeEntering) + "\n";
    } else if (l == "frames") {
        const auto f = regrow::web::Frames();
        out = "stepped=" + std::to_string(f.stepped) + " shown=" + std::to_string(f.shown) + "\n";
    }
    return out.c_str();
}
#endif
