#pragma once
#include <functional>
#include <string>

#include "platform/input/input.h"
#include "platform/input/touch_tracker.h"
#include "platform/loop/engine.h"
#include "platform/services/browser.h"

namespace regrow::sdl {

// The per-user save folder (SDL's preference path), with a trailing slash;
// empty when there is none.
std::string PrefPath();

// Opens addresses with the system's browser.
class SdlBrowser : public Browser {
protected:
    bool OpenExternally(const std::string& url) override;
};

struct WindowConfig {
    std::string title = "regrow";
    int logicalW = Input::kScreenWidth;
    int logicalH = Input::kScreenHeight;
    double speed = 1;          // game frames per displayed frame at 60 Hz
    long long maxFrames = -1;  // stop after that many frames (-1: until closed)
};

struct LoopHooks {
    std::function<void()> onBack;                 // Escape or the back key
    std::function<void()> onBackground;           // the app goes to the background
    std::function<void(long long frame)> beforeFrame;  // e.g. a built-in player's move
    std::function<bool()> shouldQuit;             // checked after each frame
};

// Runs the engine in a window at 60 frames per second until it is closed.
// Returns the process exit status.
int RunWindow(Engine& engine, TouchTracker& touches, const WindowConfig& config, const LoopHooks& hooks);

// Renders the scene as it stands with the software renderer and writes a PNG.
bool SaveScreenshot(Engine& engine, const std::string& path);

}  // namespace regrow::sdl
