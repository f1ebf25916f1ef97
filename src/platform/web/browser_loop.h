#pragma once
#include <functional>

#include "platform/input/touch_tracker.h"
#include "platform/loop/engine.h"

namespace regrow::web {

class SaveSync;

// True in a web page; false under node, where the build runs headless.
bool InBrowser();

struct BrowserHooks {
    // Escape or the browser's back gesture: true when it was taken (back to
    // the menu), false on the menu, where the page's own back applies.
    std::function<bool()> onBack;
};

// Runs the engine in the page's canvas: 60 game frames per second of real
// time, driven by the browser's animation frames (no busy loop; a hidden tab
// gets none, and a long stall is not made up). Portrait, letterboxed to the
// viewport, sharp at any device pixel ratio; fingers arrive as SDL's finger
// events. Returns false when no canvas could be used; otherwise the loop
// goes on after main returns, so all it is given must live as long.
bool StartBrowserLoop(Engine& engine, TouchTracker& touches, SaveSync& sync, BrowserHooks hooks);

}  // namespace regrow::web
