/*
 * Turns the command line into one of four runs: a save export or import, the browser page, a
 * window, or a headless session. Parsing comes first, and a bad line or a help request ends the
 * program before any store is opened. Except for the export and import run, each path gets its
 * store from OpenStore, which yields null when the save refuses to be played. The save path and
 * the settings path are worked out by the same rules for every path, so all of them meet the same
 * files.
 */
#include <cstdio>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "app/command_line.h"
#include "app/travel_command.h"
#include "autoplay/autoplay_runner.h"
#include "content/game_scene.h"
#include "platform/headless/headless_driver.h"
#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#if defined(__EMSCRIPTEN__)
#include "app/web_main.h"
#include "platform/web/browser_loop.h"
#elif defined(REGROW_HAVE_SDL)
#include "app/window_main.h"
#include "platform/sdl/sdl_window.h"
#endif

namespace {

// Outside the browser, an empty PrefPath falls through to the environment rules below, which are
// also all that a build without SDL has.
std::string DefaultSavePath() {
#if defined(__EMSCRIPTEN__)
    return "/save/regrow.db";  // kept in IndexedDB by the page (web/save_glue.js)
#elif defined(REGROW_HAVE_SDL)
    // The name is appended as is, so the path has to bring its own trailing separator.
    if (auto p = regrow::sdl::PrefPath(); !p.empty()) return p + "regrow.db";
#endif
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_DATA_HOME counts as unset. With it unset and HOME=/home/u the save is
    // /home/u/.local/share/regrow/regrow.db; with neither variable set the path starts at the
    // working directory.
    std::filesystem::path dir =
        xdg && *xdg ? std::filesystem::path(xdg) : std::filesystem::path(home ? home : ".") / ".local/share";
    dir /= "regrow";
    std::error_code ec;
    // The error_code overload reports failure without throwing, and the path is returned either
    // way.
    std::filesystem::create_directories(dir, ec);
    return (dir / "regrow.db").string();
}

// The player's settings (guide, volumes, full screen, the window's place) live beside the save,
// never in it; a run on a memory store keeps them in memory too.
std::string SettingsPath(const regrow::Options& o) {
    if (o.memoryStore) return {};
    std::string save = o.savePath.empty() ? DefaultSavePath() : o.savePath;
    // A save at /tmp/a/x.db gives /tmp/a/regrow-settings.ini. A bare x.db has no parent, so the
    // settings land in the working directory.
    return (std::filesystem::path(save).parent_path() / "regrow-settings.ini").string();
}

// Nothing when the game must not run on the save at all: why is then said on
// stderr and left in `refusal`.
std::unique_ptr<regrow::PrefsStore> OpenStore(const regrow::Options& o, regrow::DebugLog* log,
                                              std::string* refusal = nullptr,
                                              regrow::SqliteStore::Refusal* refusedAs = nullptr) {
    if (o.memoryStore) return std::make_unique<regrow::MemoryStore>();
    if (!o.savePath.empty()) {
        std::error_code ec;
        // A bare file name has an empty parent, and there is no folder to make for it.
        if (auto folder = std::filesystem::path(o.savePath).parent_path(); !folder.empty())
            std::filesystem::create_directories(folder, ec);
    }
    auto store = regrow::SqliteStore::Open(o.savePath.empty() ? DefaultSavePath() : o.savePath, log);
    // Open hands back a store object even when it refuses, so the refusal text, not the pointer,
    // tells the two cases apart.
    if (store->refusal().empty()) return store;
    std::cerr << "regrow: " << store->refusal() << "\n";
    if (refusal) *refusal = store->refusal();
    if (refusedAs) *refusedAs = store->refusedAs();
    return nullptr;
}

// Returns 1 for a refused store, an unfinished autoplay or a failed screenshot, 2 for a script
// that cannot be read or parsed, and otherwise what the script run gave.
int RunHeadless(const regrow::Options& o) {
    regrow::DebugLog bootLog;
    bootLog.EchoTo(stderr);
    auto store = OpenStore(o, &bootLog);
    if (!store) return 1;
    // The driver works on the store by reference; the store is declared first and so is destroyed
    // after it.
    regrow::HeadlessDriver driver(*store, o.seed, SettingsPath(o));
    // Scenes have to be registered before one can be loaded.
    regrow::content::RegisterScenes(driver.engine());
    driver.LoadScene("0");
    int status = 0;
    if (!o.scriptPath.empty()) {
        std::string text;
        if (o.scriptPath == "-") {
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        } else {
            std::ifstream in(o.scriptPath, std::ios::binary);
            if (!in) {
                std::cerr << "regrow: cannot read script " << o.scriptPath << "\n";
                return 2;
            }
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The whole text is parsed before the first command runs, so a mistake on the last line
        // stops the script from having any effect.
        auto parsed = regrow::ParseScript(text);
        if (parsed.error) {
            std::cerr << "regrow: script line " << parsed.error->line << ": " << parsed.error->message << "\n";
            return 2;
        }
        status = driver.Run(parsed.commands, std::cout, std::cerr);
    } else if (o.autoplay) {
        regrow::autoplay::AutoplayOptions ao;
        ao.newGame = o.newGame;
        ao.seed = o.seed;
        ao.reportDir = o.reportDir;
        ao.terminal = isatty(fileno(stdout));
        // Frames become minutes at 60 frames a second: 7200 frames give 2 minutes.
        if (o.frames) ao.maxMinutes = static_cast<double>(*o.frames) / 3600.0;
        auto result = regrow::autoplay::RunAutoplay(driver, ao, std::cout);
        std::cerr << "regrow: " << result.frames << " frames in " << result.wallSeconds << " s ("
                  << static_cast<long long>(result.frames / std::max(1e-9, result.wallSeconds)) << " frames/s)\n";
        // Stopping short is a failure only when no frame limit was asked for.
        if (!result.finished && !o.frames) status = 1;
    } else {
        // Without a limit this is 600 steps of 1/60 s, ten seconds of game time; zero or less runs
        // none.
        long long frames = o.frames.value_or(600);
        for (long long i = 0; i < frames; ++i) driver.Frame(1.0f / 60);
    }
    // Taken after the run, from the live engine, hence before Shutdown. A failure here replaces
    // the status of the run.
    if (!o.screenshotPath.empty()) {
#if defined(REGROW_HAVE_SDL) && !defined(__EMSCRIPTEN__)
        if (!regrow::sdl::SaveScreenshot(driver.engine(), o.screenshotPath)) {
            std::cerr << "regrow: could not write " << o.screenshotPath << "\n";
            status = 1;
        }
#else
        std::cerr << "regrow: this build has no renderer for screenshots\n";
        status = 1;
#endif
    }
    driver.engine().Shutdown();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = regrow::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "regrow: " << parsed.error << "\n" << regrow::Usage();
        return 2;
    }
    const regrow::Options& o = parsed.options;
    if (o.help) {
        std::cout << regrow::Usage();
        return 0;
    }
    // Handled ahead of the window and the page, so neither starts for an export or import.
    if (!o.exportPath.empty() || !o.importPath.empty())
        return regrow::RunTravelCommand(o, o.savePath.empty() ? DefaultSavePath() : o.savePath, SettingsPath(o),
                                        std::cout, std::cerr);
#if defined(__EMSCRIPTEN__)
    // Outside a browser this build falls through to the headless run.
    if (!o.headless && regrow::web::InBrowser())
        return regrow::RunBrowser(
            o,
            [o](regrow::DebugLog* log, regrow::SqliteStore::Refusal* refusedAs) {
                // The options are captured by copy because RunBrowser returns while its start
                // still goes on in posted tasks, after main's own are gone.
                return OpenStore(o, log, nullptr, refusedAs);
            },
            SettingsPath(o));
#elif defined(REGROW_HAVE_SDL)
    if (!o.headless) {
        // Outlives the opening, since its lines are searched below for the warning about unsaved
        // play.
        regrow::DebugLog bootLog;
        bootLog.EchoTo(stderr);
        std::string refusal;
        auto store = OpenStore(o, &bootLog, &refusal);
        if (!store) {
            regrow::sdl::ShowError("regrow", refusal);
            return 1;
        }
        // A player whose game will not be saved is told before playing.
        for (const std::string& line : bootLog.lines())
            if (line.starts_with("saves are kept in memory only")) regrow::sdl::ShowError("regrow", line);
        // Window size and place are program settings, never store keys: older builds kept them in a file
        // of their own beside the save.
        std::string save = o.savePath.empty() ? DefaultSavePath() : o.savePath;
        return regrow::RunWindowed(
            o, *store, (std::filesystem::path(save).parent_path() / "regrow-window.ini").string(), SettingsPath(o));
    }
#endif
    return RunHeadless(o);
}
