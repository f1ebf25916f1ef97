#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/input/input.h"
#include "platform/input/touch_tracker.h"
#include "platform/loop/engine.h"
#include "platform/sdl/font_style.h"
#include "platform/scene/component.h"
#include "platform/services/browser.h"
#include "platform/ui/ui.h"

namespace regrow::sdl {

// The per-user save folder (SDL's preference path), with a trailing slash;
// empty when there is none.
std::string PrefPath();

// A message the player must see before the game quits (no window needed).
void ShowError(const std::string& title, const std::string& text);

// Opens addresses with the system's browser.
class SdlBrowser : public Browser {
protected:
    bool OpenExternally(const std::string& url) override;
};

// The smallest window the player can make.
inline constexpr int kMinWindowW = 270, kMinWindowH = 480;

struct WindowConfig {
    std::string title = "regrow";
    int logicalW = Input::kScreenWidth;
    int logicalH = Input::kScreenHeight;
    double speed = 1;            // game frames per 1/60 s of real time
    long long maxFrames = -1;    // stop after that many frames (-1: until closed)
    std::string screenshotPath;  // the window's last picture, as a PNG
    // Pictures to rasterise before their first draw (what the game scene's
    // first frame shows).
    std::vector<Sprite> prerasterise;
    // The fonts of the labels to come, opened once the pictures are done.
    std::vector<FontStyle> warmFonts;
    // The window's size and place, remembered in the player's settings.
    bool rememberPlace = false;
    std::string olderPlaceFile;  // where an older build kept them, taken over once
};

struct LoopHooks {
    std::function<void()> onBack;                      // Escape or the back key
    std::function<void()> onBackground;                // the app goes to the background
    std::function<void(long long frame)> beforeFrame;  // e.g. a built-in player's move
    std::function<bool()> shouldQuit;                  // checked after each frame
    // Whether a frame may take a little longer (the menu shows): pictures and
    // fonts are then prepared ahead; a few other frames later, what was
    // prepared and never drawn is freed. Unset: always.
    std::function<bool()> quietFrame;
    std::function<void()> frameShown;  // after each frame drawn and presented
};

// The game runs at 60 frames per second of real time whatever the display
// does: this says how many game frames each shown frame runs (at most the
// engine's longest frame of them, so a slow display never slows the game).
class FrameClock {
public:
    static constexpr double kPeriod = 1.0 / 60;
    explicit FrameClock(double speed = 1) : speed_(speed > 0 ? speed : 1) {}
    // Real seconds since the previous shown frame (unused for the first).
    int Advance(double elapsedSeconds);
    // The time of the game frame about to run: 0 for the very first.
    float NextStepSeconds();
    // Steps a shown frame was given but did not run go to the next.
    void Defer(int steps) { carry_ += std::max(0, steps) * kPeriod; }

private:
    double speed_;
    double carry_ = 0;
    bool first_ = true;
    bool stepped_ = false;
};

// Runs the engine in a window at 60 frames per second until it is closed.
// Returns the process exit status.
int RunWindow(Engine& engine, TouchTracker& touches, const WindowConfig& config, const LoopHooks& hooks);

// Renders the scene as it stands with the software renderer and writes a PNG
// of the logical screen's size.
bool SaveScreenshot(Engine& engine, const std::string& path);

}  // namespace regrow::sdl
